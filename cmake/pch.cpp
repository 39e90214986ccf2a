// The host of a precompiled header: the header is what it is built for.
