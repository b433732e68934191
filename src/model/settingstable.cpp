/*
 * Loads, saves and resets the program's settings record against a SettingsStore, across the three
 * sections FormSettings, SystemSettings and Sounds. Loading goes through ReadInt, so a stored
 * number that does not parse, or falls outside its key's limits, becomes that key's default and is
 * logged. Saving writes every field and all twenty sound slots, then commits. Resetting writes
 * fixed values for a subset of keys, then commits. The overloads without a store each build a
 * fresh SettingsStore and work on the single table returned by Settings().
 */
#include "model/settingstable.h"
#include "model/diagnostics.h"
#include "model/programpaths.h"
#include "model/settingsstore.h"

#include <QDir>

#include <limits>

namespace {

const QString FormSection = QStringLiteral("FormSettings");
const QString SystemSection = QStringLiteral("SystemSettings");
const QString SoundSection = QStringLiteral("Sounds");

// File names of the first SoundEffectCount slots, indexed by slot; DefaultSoundPath uses them for
// slots 0 to 5.
const char *const EffectFiles[SoundEffectCount] = {"splash.wav", "button.wav", "check.wav",
                                                   "close.wav",  "card.wav",   "shuffle.wav"};

// Upper limit of the stored window height and width in LoadSettings, at 15 twips per pixel.
constexpr int32_t MaxWindowTwips = 32767 * 15;
constexpr int32_t Lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t Highest = std::numeric_limits<int32_t>::max();

// A stored number that is not a plain 32-bit decimal integer within the key's
// limits reads as the default.
int32_t ReadInt(const SettingsStore &store, const QString &section, const QString &key, int32_t fallback,
                int32_t low = Lowest, int32_t high = Highest)
{
    // A missing key yields the fallback's own text, so it parses back to the fallback without a
    // log line. For example, BackImage stored as "200" with limits 101..150 is logged and read as
    // 102, and "12abc" fails StoredInt and is read as the fallback too.
    const QString text = store.ReadSetting(section, key, fallback);
    const std::optional<int32_t> value = StoredInt(text);
    if (value && *value >= low && *value <= high)
        return *value;
    qCInfo(lcSettings).nospace().noquote()
        << "[" << section << "] " << key << "=" << text << " is not a whole number in " << low << ".." << high
        << "; using " << fallback;
    return fallback;
}

int32_t DefaultSoundEnabled(int slot)
{
    // Effect slots 0 to 5 default to 1, and slots 6 to 19 default to 2.
    return slot < SoundEffectCount ? 1 : 2;
}

} // namespace

std::optional<int32_t> StoredInt(const QString &text)
{
    bool ok = false;
    // Parsed as a 64-bit decimal first, so text such as "3000000000" parses but then fails the
    // 32-bit range check and yields none. Empty or non-numeric text fails the parse.
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

SettingsTable &Settings()
{
    // A function-local static: built on the first call and shared by every overload that takes no
    // explicit table.
    static SettingsTable table;
    return table;
}

QString SoundPathKey(int slot)
{
    // Slot 3 gives "SoundEffect3" and slot 7 gives "Sounds7". The number in the key is the slot
    // index itself, not an offset within its group.
    return slot < SoundEffectCount ? QStringLiteral("SoundEffect%1").arg(slot) : QStringLiteral("Sounds%1").arg(slot);
}

QString SoundEnabledKey(int slot)
{
    return slot < SoundEffectCount ? QStringLiteral("SoundEffectOnOff%1").arg(slot)
                                   : QStringLiteral("SoundsONOff%1").arg(slot);
}

QString DefaultSoundPath(int slot)
{
    const QString file =
        slot < SoundEffectCount ? QString::fromLatin1(EffectFiles[slot]) : QStringLiteral("%1.wav").arg(slot);
    // For example, slot 4 gives media/card.wav and slot 12 gives media/12.wav under
    // ProgramDirectory(), with the platform's separators.
    return QDir::toNativeSeparators(ProgramDirectory() + QStringLiteral("/media/") + file);
}

void LoadSettings(SettingsStore &store, SettingsTable &t)
{
    // These lambdas fix the section, so each line below names only its key, default and limits.
    const auto form = [&](const char *key, int32_t def, int32_t low = Lowest, int32_t high = Highest) {
        return ReadInt(store, FormSection, QLatin1String(key), def, low, high);
    };
    const auto sys = [&](const char *key, int32_t def, int32_t low = Lowest, int32_t high = Highest) {
        return ReadInt(store, SystemSection, QLatin1String(key), def, low, high);
    };

    t.FrmMainTop = form("FrmMainTop", 0);
    t.FrmMainLeft = form("FrmMainLeft", 0);
    // No window system makes windows larger than 32767 pixels (491505 twips at
    // 96 DPI); a hand-edited size beyond that would only exhaust memory.
    t.FrmMainHeight = form("FrmMainHeight", 6000, 0, MaxWindowTwips);
    t.FrmMainWidth = form("FrmMainWidth", 2000, 0, MaxWindowTwips);
    t.FrmMainCentered = form("FrmMainCentered", 0);
    t.FrmMainBackStyle = form("FrmMainBackStyle", 2);
    t.FrmMainOntop = form("FrmMainOntop", 0);

    t.SolidBackColor = sys("SolidBackColor", 32768);
    t.GradientStart = sys("GradientStart", 32768);
    t.GradientEnd = sys("GradientEnd", 65280);
    // Out-of-range values can only come from a hand-edited store; the layout and
    // tile arithmetic cannot work with them.
    t.BackImage = sys("BackImage", 102, 101, 150);
    // The scale has a lower limit of 1 and no upper limit.
    t.BackImageScale = sys("BackImageScale", 100, 1);
    t.SystrayIconOnOff = sys("SystrayIconOnOff", 1);
    t.HideWhenMinimized = sys("HideWhenMinimized", 1);
    t.SplashOnOff = sys("SplashOnOff", 1);
    t.TipsOnOff = sys("TipsOnOff", 1);
    t.ShowInTaskList = sys("ShowInTaskList", 1);
    t.ShrinkWindow = sys("ShrinkWindow", 1);
    // The card layout is limited to 0..3.
    t.CardLayout = sys("CardLayout", 0, 0, 3);

    t.SoundOnOff = ReadInt(store, SoundSection, QStringLiteral("SoundOnOff"), 1);
    for (int slot = 0; slot < SoundEffectCount; ++slot)
        t.SoundEnabled[slot] = ReadInt(store, SoundSection, SoundEnabledKey(slot), DefaultSoundEnabled(slot));
    for (int slot = 0; slot < SoundEffectCount; ++slot)
        t.SoundPath[slot] = store.ReadSetting(SoundSection, SoundPathKey(slot), DefaultSoundPath(slot));
    // Slots 6 to 19 read their path and switch together. Each slot falls back to its own default
    // file and to switch value 2.
    for (int slot = SoundEffectCount; slot < SoundSlotCount; ++slot) {
        t.SoundPath[slot] = store.ReadSetting(SoundSection, SoundPathKey(slot), DefaultSoundPath(slot));
        t.SoundEnabled[slot] = ReadInt(store, SoundSection, SoundEnabledKey(slot), DefaultSoundEnabled(slot));
    }
}

bool SaveSettings(SettingsStore &store, const SettingsTable &t)
{
    // Unlike the load, no limits are applied here: the values are written exactly as the table
    // holds them.
    const auto form = [&](const char *key, int32_t v) { store.WriteSetting(FormSection, QLatin1String(key), v); };
    const auto sys = [&](const char *key, int32_t v) { store.WriteSetting(SystemSection, QLatin1String(key), v); };

    form("FrmMainTop", t.FrmMainTop);
    form("FrmMainLeft", t.FrmMainLeft);
    form("FrmMainHeight", t.FrmMainHeight);
    form("FrmMainWidth", t.FrmMainWidth);
    form("FrmMainBackStyle", t.FrmMainBackStyle);
    form("FrmMainCentered", t.FrmMainCentered);
    form("FrmMainOnTop", t.FrmMainOntop);

    sys("SolidBackColor", t.SolidBackColor);
    sys("GradientStart", t.GradientStart);
    sys("GradientEnd", t.GradientEnd);
    sys("BackImage", t.BackImage);
    sys("BackImageScale", t.BackImageScale);
    sys("SystrayIconOnOff", t.SystrayIconOnOff);
    sys("HideWhenMinimized", t.HideWhenMinimized);
    sys("SplashOnOff", t.SplashOnOff);
    sys("TipsOnOff", t.TipsOnOff);
    sys("ShowInTaskList", t.ShowInTaskList);
    sys("ShrinkWindow", t.ShrinkWindow);
    sys("CardLayout", t.CardLayout);

    store.WriteSetting(SoundSection, QStringLiteral("SoundOnOff"), t.SoundOnOff);
    // All twenty slots are written, path first, then switch.
    for (int slot = 0; slot < SoundSlotCount; ++slot) {
        store.WriteSetting(SoundSection, SoundPathKey(slot), t.SoundPath[slot]);
        store.WriteSetting(SoundSection, SoundEnabledKey(slot), t.SoundEnabled[slot]);
    }
    return store.Commit();
}

bool ResetSettings(SettingsStore &store)
{
    const auto form = [&](const char *key, int32_t v) { store.WriteSetting(FormSection, QLatin1String(key), v); };
    const auto sys = [&](const char *key, int32_t v) { store.WriteSetting(SystemSection, QLatin1String(key), v); };

    // These are fixed reset values. ShrinkWindow and CardLayout are written as 0 and 1, whereas a
    // load without stored keys gives 1 and 0.
    form("FrmMainTop", 0);
    form("FrmMainLeft", 0);
    form("FrmMainHeight", 6000);
    form("FrmMainWidth", 2000);
    form("FrmMainBackStyle", 2);
    form("FrmMainOntop", 0);
    form("FrmMainCentered", 0);

    sys("SolidBackColor", 32768);
    sys("GradientStart", 32768);
    sys("GradientEnd", 65280);
    sys("BackImage", 102);
    sys("BackImageScale", 100);
    sys("SystrayIconOnOff", 1);
    sys("HideWhenMinimized", 1);
    sys("SplashOnOff", 1);
    sys("TipsOnOff", 1);
    sys("ShowInTaskList", 1);
    sys("ShrinkWindow", 0);
    sys("CardLayout", 1);

    store.WriteSetting(SoundSection, QStringLiteral("SoundOnOff"), 1);
    // Only the six effect slots are reset. The paths and switches of slots 6 to 19 keep whatever
    // the store already holds.
    for (int slot = 0; slot < SoundEffectCount; ++slot)
        store.WriteSetting(SoundSection, SoundEnabledKey(slot), 1);
    for (int slot = 0; slot < SoundEffectCount; ++slot)
        store.WriteSetting(SoundSection, SoundPathKey(slot), DefaultSoundPath(slot));
    return store.Commit();
}

void LoadSettings()
{
    SettingsStore store;
    LoadSettings(store, Settings());
}

bool SaveSettings()
{
    SettingsStore store;
    return SaveSettings(store, Settings());
}

void ResetSettings()
{
    SettingsStore store;
    // The commit result is dropped, so a reset that fails to write goes unreported to the caller.
    ResetSettings(store);
}
