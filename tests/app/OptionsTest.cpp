/*
 * Checks how Options maps each Setting to a key in the store, with defaults for absent keys and
 * per-setting parsing, and that its writes reach the store. The fixture gives each test an empty
 * store in a temporary folder. Raw keys are written or read through the store directly, so each
 * test sees exactly what Options does with them.
 */
#include "app/Options.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/SettingsStore.h"

// Each setting reads its key in its section by its own rule, with its own default.
class OptionsTest : public ::testing::Test {
  protected:
    // Declared first because members are built in declaration order: the store needs this folder's
    // path, and the options need the store.
    QTemporaryDir dir;
    SettingsStore store{dir.path()};
    Options options{store};
};

TEST_F(OptionsTest, AnAbsentKeyGivesTheSettingsDefault) {
    EXPECT_EQ(options.read(Setting::QuickTipp), 1);
    EXPECT_EQ(options.read(Setting::Sekunden), 0);
    // The same setting read two ways, as a floating value and as a whole number; both fall back to
    // 10 when the key is absent.
    EXPECT_EQ(options.read(Setting::NurTextSchriftgröße), 10.0);
    EXPECT_EQ(options.readWhole(Setting::NurTextSchriftgröße), 10);
    EXPECT_EQ(options.read(Setting::LetzteDatei), QStringLiteral("0"));
    EXPECT_EQ(options.read(Setting::Datei(2)), QStringLiteral("0"));
    // The default belongs to the setting, not to the number: Datei entries default to "0", Recent
    // entries to "1".
    EXPECT_EQ(options.read(Setting::Recent(9)), QStringLiteral("1"));
    // Here the default is the one the caller passes in.
    EXPECT_EQ(options.read(Setting::Musikdatei, QStringLiteral("/p/a.wav")),
              QStringLiteral("/p/a.wav"));
    EXPECT_EQ(options.readInt16(Setting::HtmlSchriftgrößePlus), qint16(0));
}

TEST_F(OptionsTest, EachSettingReadsItsKeyByItsRule) {
    // Keys and sections are written as stored, so the test pins down each key name as well as each
    // parsing rule.
    store.write(QStringLiteral("Optionen"), QStringLiteral("Sekunden"), QStringLiteral("30 s"));
    store.write(QStringLiteral("Optionen"), QStringLiteral("<>Nächster Vers"), QStringLiteral("2"));
    store.write(QStringLiteral("Optionen"), QStringLiteral("Nur-Text Schriftgröße"),
                QStringLiteral("12 pt"));
    store.write(QStringLiteral("Optionen"), QStringLiteral("RTF-Text SchriftgrößePlus"),
                QStringLiteral("40000"));
    store.write(QStringLiteral("Optionen"), QStringLiteral("Datei 3"), QStringLiteral("/v/a.htm"));
    // Recent entries live in the Merk_Liste section, not in Optionen.
    store.write(QStringLiteral("Merk_Liste"), QStringLiteral("Recent4"),
                QStringLiteral("/v/b.txt"));
    EXPECT_EQ(options.read(Setting::Sekunden), 30); // number: the number at the start
    EXPECT_EQ(options.read(Setting::NächsterVers), 2);
    // The number rule takes 30 from "30 s", but the strict rule rejects "12 pt" outright, while
    // readWhole still gets 12 from it.
    EXPECT_EQ(options.read(Setting::NurTextSchriftgröße), std::nullopt); // strict: all or nothing
    EXPECT_EQ(options.readWhole(Setting::NurTextSchriftgröße), 12);
    // 40000 lies above the qint16 maximum of 32767, so the read gives no value rather than a
    // wrapped one.
    EXPECT_EQ(options.readInt16(Setting::RtfSchriftgrößePlus), std::nullopt);
    EXPECT_EQ(options.read(Setting::Datei(3)), QStringLiteral("/v/a.htm"));
    EXPECT_EQ(options.read(Setting::Recent(4)), QStringLiteral("/v/b.txt"));
}

TEST_F(OptionsTest, AWriteGoesToTheSettingsKeyAtOnce) {
    options.write(Setting::Design, QStringLiteral("1"));
    options.write(Setting::Datei(1), QStringLiteral("/v/c.txt"));
    // Read back through the store, not through options, to show the value reached the key at once.
    EXPECT_EQ(store.read(QStringLiteral("Optionen"), QStringLiteral("Design"), QString()),
              QStringLiteral("1"));
    EXPECT_EQ(store.read(QStringLiteral("Optionen"), QStringLiteral("Datei 1"), QString()),
              QStringLiteral("/v/c.txt"));
}
