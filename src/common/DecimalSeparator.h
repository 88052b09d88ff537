#pragma once

// Where the number routines learn the regional decimal separator. It is asked at every call, so a
// change of the user's settings shows at once; tests put a fixed separator in place.
class IDecimalSeparatorSource {
public:
    virtual ~IDecimalSeparatorSource() = default;
    virtual char DecimalSeparator() = 0;
};

// Always the same separator.
class TFixedDecimalSeparator final : public IDecimalSeparatorSource {
public:
    explicit TFixedDecimalSeparator(char sep) : FSep(sep) {}
    char DecimalSeparator() override { return FSep; }

private:
    char FSep;
};

// The separator of the source in use: the user's locale unless a TScopedDecimalSeparator says else.
char RegionalDecimalSeparator();

// Puts a source in place for its lifetime and restores the previous one afterwards.
class TScopedDecimalSeparator {
public:
    explicit TScopedDecimalSeparator(IDecimalSeparatorSource& source);
    ~TScopedDecimalSeparator();
    TScopedDecimalSeparator(const TScopedDecimalSeparator&) = delete;
    TScopedDecimalSeparator& operator=(const TScopedDecimalSeparator&) = delete;

private:
    IDecimalSeparatorSource* FPrevious;
};
