#pragma once
// The register's tables as the programs name them.

namespace zelmor::tables {

// Logical tables: numbers the programs use for tables that each model family keeps at a number
// of its own; a model parameter gives the model's number.
constexpr int FnTable = 18;      // FN and registration parameters
constexpr int OfdTable = 19;     // OFD server and marking-code server
constexpr int AutomatTable = 24; // the automat number

// The model parameters that hold those numbers.
constexpr int FnTableParam = 72;
constexpr int OfdTableParam = 73;
constexpr int AutomatTableParam = 75;

struct LogicalTable {
    int table;
    int modelParam;
};
inline constexpr LogicalTable LogicalTables[] = {{FnTable, FnTableParam}, {OfdTable, OfdTableParam}, {AutomatTable, AutomatTableParam}};

// The model parameter that locates a logical table; 0 for a table every model keeps at its own number.
constexpr int ModelParamOfTable(int table)
{
    for (const LogicalTable& t : LogicalTables)
        if (t.table == table)
            return t.modelParam;
    return 0;
}

} // namespace zelmor::tables
