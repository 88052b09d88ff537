/*
 * Implements TSettings over an optional QSettings store. Each typed option is read as a string,
 * then checked by the SettingText readers plus its own bounds or Accepts test, and it falls back
 * to its default. Writes go through the same checks, and a value equal to the default removes the
 * key instead of being stored. A null store makes every read empty and every write do nothing, and
 * that is what Forgetful() builds.
 */
#include "shell/Settings.h"

#include <cmath>

#include <QSettings>

#include "shell/SettingText.h"
#include "sim/SimInstrument.h"

bool IsAbsoluteFolderPath(const std::string& text) { return !text.empty() && text.front() == '/'; }

bool IsSimulatedDevice(const std::string& text)
{
    // The description is tried on a throwaway simulator, and only the verdict of SetDut is kept.
    Vo::Sim::TSimInstrument probe;
    return !text.empty() && probe.SetDut(text, nullptr);
}

namespace {

// A number read back from its row or text may differ from the default in its last bit.
bool IsNearly(double a, double b) { return a == b || std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b)); }

} // namespace

std::unique_ptr<TSettings> TSettings::User()
{
    return std::unique_ptr<TSettings>(
        new TSettings(std::make_unique<QSettings>(QStringLiteral("Tarven"), QStringLiteral("tarven"))));
}

std::unique_ptr<TSettings> TSettings::InFile(const QString& path)
{
    return std::unique_ptr<TSettings>(new TSettings(std::make_unique<QSettings>(path, QSettings::IniFormat)));
}

std::unique_ptr<TSettings> TSettings::Forgetful() { return std::unique_ptr<TSettings>(new TSettings(nullptr)); }

TSettings::TSettings(std::unique_ptr<QSettings> store) : FStore(std::move(store)) {}

TSettings::~TSettings() = default;

std::optional<std::string> TSettings::StoredText(const char* key) const
{
    if (!FStore)
        return std::nullopt;
    const QVariant value = FStore->value(QLatin1String(key));
    // A hand-edited line may read as a list ("a, b") or a typed variant: not a text of ours.
    if (value.userType() != QMetaType::QString)
        return std::nullopt;
    // toStdString gives UTF-8, which ReadSettingText then checks for length, encoding and control
    // characters.
    return ReadSettingText(value.toString().toStdString());
}

void TSettings::Put(const char* key, const std::string& text, bool isDefault)
{
    if (!FStore)
        return;
    // Removing the key rather than storing the default keeps only changed values in the file,
    // which is why Clear works as a full reset.
    if (isDefault)
        FStore->remove(QLatin1String(key));
    else
        FStore->setValue(QLatin1String(key), QString::fromStdString(text));
}

std::optional<bool> TSettings::Stored(const TBoolOption& option) const
{
    const std::optional<std::string> text = StoredText(option.Key);
    return text ? ReadSettingBool(*text) : std::nullopt;
}

std::optional<double> TSettings::Stored(const TNumberOption& option) const
{
    const std::optional<std::string> text = StoredText(option.Key);
    return text ? ReadSettingNumber(*text, option.Min, option.Max) : std::nullopt;
}

std::optional<int> TSettings::Stored(const TIntegerOption& option) const
{
    const std::optional<std::string> text = StoredText(option.Key);
    return text ? ReadSettingInteger(*text, option.Min, option.Max) : std::nullopt;
}

std::optional<QString> TSettings::Stored(const TTextOption& option) const
{
    const std::optional<std::string> text = StoredText(option.Key);
    // Accepts also applies on reading, so a hand-edited folder such as "tmp", which is not
    // absolute, reads as the default.
    if (!text || (option.Accepts && !option.Accepts(*text)))
        return std::nullopt;
    return QString::fromStdString(*text);
}

bool TSettings::Value(const TBoolOption& option) const { return Stored(option).value_or(option.Default); }

double TSettings::Value(const TNumberOption& option) const { return Stored(option).value_or(option.Default); }

int TSettings::Value(const TIntegerOption& option) const { return Stored(option).value_or(option.Default); }

QString TSettings::Value(const TTextOption& option) const
{
    return Stored(option).value_or(QString::fromUtf8(option.Default));
}

bool TSettings::SetValue(const TBoolOption& option, bool value)
{
    Put(option.Key, WriteSettingBool(value), value == option.Default);
    return true;
}

bool TSettings::SetValue(const TNumberOption& option, double value)
{
    if (!std::isfinite(value) || !(value >= option.Min && value <= option.Max))
        return false;
    // IsNearly counts a value within a relative 1e-12 of the default as the default. So 160e6, off
    // only in its last bit, removes the key instead of storing a near copy.
    Put(option.Key, WriteSettingNumber(value), IsNearly(value, option.Default));
    return true;
}

bool TSettings::SetValue(const TIntegerOption& option, int value)
{
    if (value < option.Min || value > option.Max)
        return false;
    Put(option.Key, std::to_string(value), value == option.Default);
    return true;
}

bool TSettings::SetValue(const TTextOption& option, const QString& value)
{
    const std::string text = value.toStdString();
    // The default skips the checks: the empty default folder is not absolute, yet writing it must
    // still clear the key.
    const bool isDefault = text == option.Default;
    if (!isDefault && (!ReadSettingText(text) || (option.Accepts && !option.Accepts(text))))
        return false;
    Put(option.Key, text, isDefault);
    return true;
}

QByteArray TSettings::Bytes(const char* key) const
{
    if (!FStore)
        return {};
    const QVariant value = FStore->value(QLatin1String(key));
    // Anything that is not stored as a byte array, such as a hand-edited line read back as text,
    // gives an empty array.
    return value.userType() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void TSettings::SetBytes(const char* key, const QByteArray& value)
{
    if (FStore)
        FStore->setValue(QLatin1String(key), value);
}

void TSettings::Clear()
{
    if (FStore)
        FStore->clear();
}

void TSettings::Sync()
{
    if (FStore)
        FStore->sync();
}

QString TSettings::FileName() const { return FStore ? FStore->fileName() : QString(); }
