/*
 * Describes every stored setting in one table (section, key, kind, the value field or sound slot,
 * first-run and reset values, and range, allowed values or words) and drives loading, saving and
 * resetting from it. LoadSettings, SaveSettings and ResetSettings each walk the table in order
 * against a SettingsStore and finish with one Commit. ProgramSettings is a singleton that holds
 * the values in force; every setter emits changed once for each definition it touched. load reads
 * a fresh SettingValues and passes it to replace, which announces only the definitions whose
 * values differ.
 */
#include "model/settings/settingstable.h"

#include "model/cards/cardmodel.h"
#include "model/games/gamerules.h"
#include "model/base/diagnostics.h"
#include "model/base/programpaths.h"
#include "model/settings/settingsstore.h"

#include <QDir>

#include <algorithm>

namespace {

const QString FormSection = QStringLiteral("FormSettings");
const QString SystemSection = QStringLiteral("SystemSettings");
const QString SoundSection = QStringLiteral("Sounds");
const QString ExtrasSection = QStringLiteral("Extras");

const char *const EffectFiles[SoundEffectCount] = {"splash.wav", "button.wav", "check.wav",
                                                   "close.wav",  "card.wav",   "shuffle.wav"};

// No window system makes windows larger than 32767 pixels (491505 twips at
// 96 DPI); a hand-edited size beyond that would only exhaust memory.
constexpr int32_t MaxWindowTwips = 32767 * 15;
constexpr int32_t MaxWatchCoordinate = 32767;
// A window class is a short name; anything longer is no hand's edit worth keeping.
constexpr qsizetype MaxSettingText = 256;

// Effect slots and spare slots use different key names; the store matches them without regard to
// case, and a write leaves the key spelt as given here.
QString SoundPathKey(int slot)
{
    return slot < SoundEffectCount ? QStringLiteral("SoundEffect%1").arg(slot) : QStringLiteral("Sounds%1").arg(slot);
}

QString SoundSwitchKey(int slot)
{
    return slot < SoundEffectCount ? QStringLiteral("SoundEffectOnOff%1").arg(slot)
                                   : QStringLiteral("SoundsONOff%1").arg(slot);
}

// The order of the definitions is the order of reading, writing and announcing.
QList<SettingDef> BuildDefs()
{
    using Kind = SettingDef::Kind;
    QList<SettingDef> defs;
    // Appends a Number definition and returns a reference to it, so the caller can set resetKey,
    // allowed or words at once; that reference may dangle after the next append.
    const auto number = [&](const QString &section, const char *key, SettingField field, int32_t firstRun,
                            std::optional<int32_t> reset, int32_t low = std::numeric_limits<int32_t>::min(),
                            int32_t high = std::numeric_limits<int32_t>::max()) -> SettingDef & {
        defs.append(
            {section, QLatin1String(key), Kind::Number, field, -1, firstRun, reset, false, low, high, {}, {}, {}});
        return defs.last();
    };
    number(FormSection, "FrmMainTop", &SettingValues::stripTop, 0, 0);
    number(FormSection, "FrmMainLeft", &SettingValues::stripLeft, 0, 0);
    // A size outside 0..MaxWindowTwips falls back to the first-run value when loaded.
    number(FormSection, "FrmMainHeight", &SettingValues::stripHeight, 6000, 6000, 0, MaxWindowTwips);
    number(FormSection, "FrmMainWidth", &SettingValues::stripWidth, 2000, 2000, 0, MaxWindowTwips);
    number(FormSection, "FrmMainCentered", &SettingValues::keepCentred, 0, 0);
    number(FormSection, "FrmMainBackStyle", &SettingValues::backgroundStyle, 2, 2);
    // Reset writes a different spelling of the same key; WriteSetting matches it without regard to
    // case and removes the other spelling, so the reset replaces the entry instead of adding a
    // second one.
    number(FormSection, "FrmMainOnTop", &SettingValues::alwaysOnTop, 0, 0).resetKey = QStringLiteral("FrmMainOntop");

    number(SystemSection, "SolidBackColor", &SettingValues::SolidBackColor, 32768, 32768);
    number(SystemSection, "GradientStart", &SettingValues::GradientStart, 32768, 32768);
    number(SystemSection, "GradientEnd", &SettingValues::GradientEnd, 65280, 65280);
    // Out-of-range values can only come from a hand-edited store; the layout and
    // tile arithmetic cannot work with them.
    number(SystemSection, "BackImage", &SettingValues::BackImage, 102, 102, 101, 150);
    // Only the lower bound is checked; any scale from 1 upwards loads.
    number(SystemSection, "BackImageScale", &SettingValues::BackImageScale, 100, 100, 1);
    number(SystemSection, "SystrayIconOnOff", &SettingValues::SystrayIconOnOff, 1, 1);
    number(SystemSection, "HideWhenMinimized", &SettingValues::HideWhenMinimized, 1, 1);
    number(SystemSection, "SplashOnOff", &SettingValues::SplashOnOff, 1, 1);
    number(SystemSection, "TipsOnOff", &SettingValues::TipsOnOff, 1, 1);
    number(SystemSection, "ShowInTaskList", &SettingValues::ShowInTaskList, 1, 1);
    // First run and reset give different values here and for CardLayout below.
    number(SystemSection, "ShrinkWindow", &SettingValues::ShrinkWindow, 1, 0);
    // The range 0..3 matches the numbers CardLayoutFromNumber accepts.
    number(SystemSection, "CardLayout", &SettingValues::CardLayout, 0, 1, 0, 3);

    number(SoundSection, "SoundOnOff", &SettingValues::SoundOnOff, 1, 1);
    // The spare slots have no sound of their own: greyed at first, and a reset leaves them as they are.
    for (int slot = 0; slot < SoundSlotCount; ++slot) {
        const bool effect = slot < SoundEffectCount;
        defs.append({SoundSection,
                     SoundSwitchKey(slot),
                     Kind::SoundSwitch,
                     nullptr,
                     slot,
                     effect ? 1 : 2,
                     effect ? std::optional<int32_t>(1) : std::nullopt,
                     false,
                     std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max(),
                     {},
                     {},
                     {}});
        // resetPath is set only for effect slots, so a reset writes DefaultSoundPath for those and
        // leaves the spare paths alone.
        defs.append({SoundSection,
                     SoundPathKey(slot),
                     Kind::SoundPath,
                     nullptr,
                     slot,
                     0,
                     std::nullopt,
                     effect,
                     std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max(),
                     {},
                     {},
                     {}});
    }
    number(ExtrasSection, "ShowCardsLeft", &SettingValues::ShowCardsLeft, 0, 0, 0, 1);
    // Besides the range, the value must be one of DeckSizes.
    number(ExtrasSection, "Deck", &SettingValues::Deck, FullDeck, FullDeck).allowed = {DeckSizes.begin(),
                                                                                       DeckSizes.end()};
    number(ExtrasSection, "FourColour", &SettingValues::FourColour, 0, 0, 0, 1);
    number(ExtrasSection, "ReserveEdge", &SettingValues::ReserveEdge, 0, 0, 0, 1);
    number(ExtrasSection, "Opacity", &SettingValues::Opacity, 100, 100, 40, 100);
    // Stored as a word: the word's index in the list is the number held in SettingValues.
    number(ExtrasSection, "Game", &SettingValues::Game, 0, 0).words = GameWords();
    number(ExtrasSection, "MySeat", &SettingValues::MySeat, South, South).words = SeatWords();
    number(ExtrasSection, "ShowPlayPanel", &SettingValues::ShowPlayPanel, 1, 1, 0, 1);
    number(ExtrasSection, "KeepHand", &SettingValues::KeepHand, 0, 0, 0, 1);
    number(ExtrasSection, "GlobalKeys", &SettingValues::GlobalKeys, 1, 1, 0, 1);
    number(ExtrasSection, "KeepFocus", &SettingValues::KeepFocus, 0, 0, 0, 1);
    number(ExtrasSection, "ShowHolders", &SettingValues::ShowHolders, 0, 0, 0, 1);
    number(ExtrasSection, "GermanSuits", &SettingValues::GermanSuits, 0, 0, 0, 1);
    // The watched table is the user's choice, not an option: a reset leaves it.
    const QString watch = QStringLiteral("Watch");
    // The rest of this definition keeps its default members: no reset and no words, so a reset
    // skips it.
    SettingDef watchClass;
    watchClass.section = watch;
    watchClass.key = QStringLiteral("WindowClass");
    watchClass.kind = Kind::Text;
    watchClass.text = &SettingValues::WatchClass;
    defs.append(watchClass);
    // No reset value, so ResetSettings leaves the watched coordinates as they are.
    number(watch, "Left", &SettingValues::WatchLeft, 0, std::nullopt, 0, MaxWatchCoordinate);
    number(watch, "Top", &SettingValues::WatchTop, 0, std::nullopt, 0, MaxWatchCoordinate);
    number(watch, "Width", &SettingValues::WatchWidth, 0, std::nullopt, 0, MaxWatchCoordinate);
    number(watch, "Height", &SettingValues::WatchHeight, 0, std::nullopt, 0, MaxWatchCoordinate);
    return defs;
}

// The int32 a definition reads and writes: the member for a Number, otherwise the sound slot's
// switch. Callers never pass Text or SoundPath definitions.
int32_t &NumberOf(SettingValues &values, const SettingDef &def)
{
    return def.kind == SettingDef::Kind::Number ? values.*def.field : values.SoundEnabled[def.slot];
}

int32_t NumberOf(const SettingValues &values, const SettingDef &def)
{
    return def.kind == SettingDef::Kind::Number ? values.*def.field : values.SoundEnabled[def.slot];
}

} // namespace

const QList<SettingDef> &SettingDefs()
{
    // Built on first use and shared from then on.
    static const QList<SettingDef> defs = BuildDefs();
    return defs;
}

QString DefaultSoundPath(int slot)
{
    // A spare slot takes its number as the file name, so slot 7 gives "7.wav", under the program
    // directory's media folder.
    const QString file =
        slot < SoundEffectCount ? QString::fromLatin1(EffectFiles[slot]) : QStringLiteral("%1.wav").arg(slot);
    return QDir::toNativeSeparators(ProgramDirectory() + QStringLiteral("/media/") + file);
}

// Only base 10 is accepted; empty text, text that is not a number, or a value beyond int32 such as
// 3000000000 gives none.
std::optional<int32_t> StoredInt(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

void LoadSettings(SettingsStore &store, SettingValues &values)
{
    for (const SettingDef &def : SettingDefs()) {
        if (def.kind == SettingDef::Kind::SoundPath) {
            // A sound path is taken as stored, without checks; a missing key gives the default
            // file.
            values.SoundPath[def.slot] = store.ReadSetting(def.section, def.key, DefaultSoundPath(def.slot));
            continue;
        }
        if (def.kind == SettingDef::Kind::Text) {
            const QString text = store.ReadSetting(def.section, def.key, QString());
            // Text longer than MaxSettingText or holding a control character is replaced by an
            // empty name.
            const bool plain = text.size() <= MaxSettingText
                               && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
            if (!plain)
                qCInfo(lcSettings).nospace().noquote() << "[" << def.section << "] " << def.key << " is not a plain name; using none";
            values.*def.text = plain ? text : QString();
            continue;
        }
        if (!def.words.isEmpty()) {
            // The first-run word is the default text, so a missing key maps back to firstRun; the
            // match ignores case and surrounding spaces.
            const QString text = store.ReadSetting(def.section, def.key, def.words[def.firstRun]);
            const auto index = std::find_if(def.words.cbegin(), def.words.cend(), [&](const QString &word) {
                return word.compare(text.trimmed(), Qt::CaseInsensitive) == 0;
            });
            if (index == def.words.cend())
                qCInfo(lcSettings).nospace().noquote() << "[" << def.section << "] " << def.key << "=" << text
                                                       << " names none of " << def.words.join(QLatin1Char(' '))
                                                       << "; using " << def.words[def.firstRun];
            NumberOf(values, def) =
                index == def.words.cend() ? def.firstRun : static_cast<int32_t>(index - def.words.cbegin());
            continue;
        }
        // The int overload turns firstRun into text, so a missing key parses as firstRun.
        const QString text = store.ReadSetting(def.section, def.key, def.firstRun);
        const std::optional<int32_t> value = StoredInt(text);
        // A value is kept only if it parses, lies in low..high, and is in the allowed list when
        // that list is non-empty.
        if (value && *value >= def.low && *value <= def.high
            && (def.allowed.isEmpty() || def.allowed.contains(*value))) {
            NumberOf(values, def) = *value;
            continue;
        }
        qCInfo(lcSettings).nospace().noquote()
            << "[" << def.section << "] " << def.key << "=" << text << " is not a whole number in " << def.low << ".."
            << def.high << "; using " << def.firstRun;
        // Any failure falls back to the first-run value, not to the reset value.
        NumberOf(values, def) = def.firstRun;
    }
}

bool SaveSettings(SettingsStore &store, const SettingValues &values)
{
    for (const SettingDef &def : SettingDefs()) {
        if (def.kind == SettingDef::Kind::SoundPath)
            store.WriteSetting(def.section, def.key, values.SoundPath[def.slot]);
        else if (def.kind == SettingDef::Kind::Text)
            store.WriteSetting(def.section, def.key, values.*def.text);
        else if (!def.words.isEmpty())
            store.WriteSetting(def.section, def.key, def.words.value(NumberOf(values, def), def.words[def.firstRun]));
        else
            store.WriteSetting(def.section, def.key, NumberOf(values, def));
    }
    // Every write is buffered until this single Commit, whose result is returned.
    return store.Commit();
}

bool ResetSettings(SettingsStore &store)
{
    for (const SettingDef &def : SettingDefs()) {
        // resetKey, where set, overrides the key for the reset write only.
        const QString key = def.resetKey.isEmpty() ? def.key : def.resetKey;
        // Definitions with no reset and no resetPath are skipped. This writes only to the store;
        // values already in ProgramSettings stay until the next load.
        if (def.reset && !def.words.isEmpty())
            store.WriteSetting(def.section, key, def.words[*def.reset]);
        else if (def.reset)
            store.WriteSetting(def.section, key, *def.reset);
        else if (def.resetPath)
            store.WriteSetting(def.section, key, DefaultSoundPath(def.slot));
    }
    return store.Commit();
}

ProgramSettings &ProgramSettings::instance()
{
    // Created on the first call and shared afterwards.
    static ProgramSettings settings;
    return settings;
}

// Every write is announced, also of the value in force: choosing the layout in
// force docks the strip again.
void ProgramSettings::set(SettingField field, int32_t value)
{
    // Announces every definition that reads this field, even when the value has not changed.
    m_values.*field = value;
    announce([field](const SettingDef &def) { return def.is(field); });
}

void ProgramSettings::setSoundSwitch(int slot, int32_t value)
{
    m_values.SoundEnabled[slot] = value;
    announce([slot](const SettingDef &def) { return def.kind == SettingDef::Kind::SoundSwitch && def.slot == slot; });
}

void ProgramSettings::setSoundPath(int slot, const QString &path)
{
    m_values.SoundPath[slot] = path;
    announce([slot](const SettingDef &def) { return def.kind == SettingDef::Kind::SoundPath && def.slot == slot; });
}

void ProgramSettings::setText(TextField field, const QString &text)
{
    m_values.*field = text;
    announce([field](const SettingDef &def) { return def.is(field); });
}

void ProgramSettings::replace(const SettingValues &values)
{
    // The old values are copied so each definition can be compared after the swap.
    const SettingValues before = m_values;
    m_values = values;
    announce([&](const SettingDef &def) {
        if (def.kind == SettingDef::Kind::Text)
            return before.*def.text != m_values.*def.text;
        // Numbers and sound switches are compared through NumberOf; only definitions whose value
        // differs are announced.
        return def.kind == SettingDef::Kind::SoundPath ? before.SoundPath[def.slot] != m_values.SoundPath[def.slot]
                                                       : NumberOf(before, def) != NumberOf(m_values, def);
    });
}

void ProgramSettings::announce(const std::function<bool(const SettingDef &)> &which)
{
    // Emits changed once for each matching definition, in table order.
    for (const SettingDef &def : SettingDefs())
        if (which(def))
            emit changed(def);
}

void ProgramSettings::load()
{
    // A new store is opened on each load; replace then announces only the settings that differ
    // from those in force.
    SettingsStore store;
    SettingValues values;
    LoadSettings(store, values);
    replace(values);
}

bool ProgramSettings::save()
{
    SettingsStore store;
    // Writes every setting, not just the changed ones, and returns whether the commit succeeded.
    return SaveSettings(store, m_values);
}

void LoadSettings()
{
    ProgramSettings::instance().load();
}

bool SaveSettings()
{
    return ProgramSettings::instance().save();
}

bool ResetSettings()
{
    // Resets the user's store directly; ProgramSettings is not reloaded here.
    SettingsStore store;
    return ResetSettings(store);
}
