#pragma once
// "Шрифты": the register's font metrics, a sample print in a font, loading a user font (from a
// file, or the small font shipped with the program), its hash and the font reset.
#include "shell/memowriter.h"
#include "shell/page.h"

class QPlainTextEdit;
class QSpinBox;

class TfmFont : public TPage {
    Q_OBJECT
public:
    explicit TfmFont(QWidget* parent = nullptr);

    // The small font shipped with the program: Fonts/font_9.spf in the folder above the
    // program's, else in its installed data folder.
    static QString SmallFontFile();
    // The sample print's line k (0..15): "0xK0" and the sixteen characters from k × 16 on.
    static QString SampleLine(int k);

private:
    void ReadMetrics();
    void ReadAllMetrics();
    void PrintSample();
    void LoadFontFile(const QString& FileName);
    void AddMetrics(bool WithCount);

    QSpinBox* seFontType;
    QPlainTextEdit* FMemo;
    MemoWriter Memo;
};
