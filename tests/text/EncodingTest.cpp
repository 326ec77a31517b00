/*
 * Checks the byte and text conversions. Windows-1252 is tested in both directions with a flag that
 * reports loss, and decodeText is tested for choosing UTF-8 or falling back to 1252. The file also
 * checks a strict UTF-8 validator, BOM detection and decoding by Windows code page number.
 */
#include "text/Encoding.h"

#include <gtest/gtest.h>

namespace {

// The array stops at the first NUL, so the empty row gives an empty array.
QByteArray bytes(const char* s) {
    return QByteArray(s);
}

TEST(Encoding, Windows1252IsNotLatin1) {
    const std::pair<const char*, const char16_t*> rows[] = {
        {"\xE4", u"ä"}, {"\x80", u"€"},          {"\x84", u"„"}, {"\x93Zitat\x94", u"“Zitat”"},
        {"\x96", u"–"}, {"Gr\xFC\xDF", u"Grüß"}, {"", u""},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(Encoding::fromWindows1252(bytes(in)), QStringView(out).toString()) << in;
}

TEST(Encoding, EveryWindows1252ByteComesBackUnchanged) {
    QByteArray all;
    // Builds all 256 byte values once, in order.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Encoding::fromWindows1252(all);
    // Each byte must become exactly one UTF-16 unit.
    ASSERT_EQ(text.size(), 256);
    // Starts false so that only a conversion which sets it can pass.
    bool lossless = false;
    EXPECT_EQ(Encoding::toWindows1252(text, &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Encoding, ToWindows1252MarksWhatItCannotHold) {
    const std::tuple<const char16_t*, QByteArray, bool> rows[] = {
        {u"Grüß € „x“", "Gr\xFC\xDF \x80 \x84x\x93", true},
        {u"Ā😀x", "??x", false},  // one '?' per character, not per UTF-16 unit
        {u"\x1A", "\x1A", true}, // the converter's own substitute byte is a real character
        {u"д", "?", false},
        {u"", "", true},
    };
    for (const auto& [in, out, expectLossless] : rows) {
        // Preset to the opposite of the expected value, so a conversion that never writes the flag
        // fails.
        bool lossless = !expectLossless;
        EXPECT_EQ(Encoding::toWindows1252(QStringView(in).toString(), &lossless), out);
        EXPECT_EQ(lossless, expectLossless);
    }
    bool lossless = true;
    // A lone low surrogate counts as one unmappable character, giving a single '?' before the 'a'.
    EXPECT_EQ(Encoding::toWindows1252(QString(QChar(0xDC00)) + QLatin1Char('a'), &lossless), "?a");
    EXPECT_FALSE(lossless);
}

TEST(Encoding, DecodeTextPrefersUtf8AndFallsBackToWindows1252) {
    // Only a leading BOM is removed, and just once. A single byte that is invalid as UTF-8 makes
    // the whole input decode as 1252, even where valid UTF-8 sequences appear earlier.
    const std::pair<QByteArray, const char16_t*> rows[] = {
        {"\xEF\xBB\xBF\xC3\xA4rger", u"ärger"}, // the mark is dropped
        {"\xEF\xBB\xBF", u""},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", u"\uFEFFx"}, // only the first mark is dropped
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", u"\uFEFFx"}, // only the first mark is dropped
        {"\xC3\xA4rger \xE2\x82\xAC", u"ärger €"},
        {"\xE4rger \x80", u"ärger €"},
        {"\xC3\xA4 und \xE4", u"Ã¤ und ä"}, // one bad byte: the whole file is 1252
        {"\xED\xA0\x80", u"í\u00A0€"},      // an encoded surrogate is no UTF-8
        {"plain", u"plain"},
        {"", u""},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(Encoding::decodeText(in), QStringView(out).toString()) << in.toHex().constData();
}

// Overlong forms, encoded surrogates, values above U+10FFFF, stray continuation bytes and cut
// sequences must all be refused.
TEST(Encoding, Utf8ValidationIsStrict) {
    const std::pair<QByteArray, bool> rows[] = {
        {"", true},
        {"ascii only", true},
        {"\xC2\x80", true},
        {"\xDF\xBF", true},
        {"\xE0\xA0\x80", true},
        {"\xED\x9F\xBF", true}, // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", true}, // U+E000, just above
        {"\xEF\xBF\xBF", true},
        {"\xF0\x90\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true}, // U+10FFFF
        {"\xC0\x80", false},        // overlong forms
        {"\xC1\xBF", false},
        {"\xE0\x9F\xBF", false},
        {"\xF0\x8F\xBF\xBF", false},
        {"\xED\xA0\x80", false}, // surrogates
        {"\xED\xBF\xBF", false},
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"\x80", false}, // continuation without a lead
        {"\xC3", false}, // cut short
        {"\xE2\x82", false},
        {"\xF0\x9F\x98", false},
        {"\xC3\x41", false},
        {"\xE2\x28\xA1", false},
    };
    for (const auto& [in, valid] : rows) {
        EXPECT_EQ(Encoding::isValidUtf8(in), valid) << in.toHex().constData();
        // Also after ASCII runs of every length around the sixteen-byte steps.
        for (int pad = 1; pad <= 40; ++pad) {
            const QByteArray padded = QByteArray(pad, 'a') + in + QByteArray(pad % 19, 'b');
            ASSERT_EQ(Encoding::isValidUtf8(padded), valid)
                << in.toHex().constData() << " after " << pad;
        }
    }
    // The mark counts only at the very start and only with all three bytes present.
    EXPECT_TRUE(Encoding::hasUtf8Bom("\xEF\xBB\xBFx"));
    EXPECT_FALSE(Encoding::hasUtf8Bom("\xEF\xBB"));
    EXPECT_FALSE(Encoding::hasUtf8Bom("x\xEF\xBB\xBF"));
}

TEST(Encoding, CodePagesByWindowsNumber) {
    const std::tuple<int, QByteArray, const char16_t*> rows[] = {
        {1252, "\xE4\x80", u"ä€"},
        {1251, "\xE4\xE0", u"да"},
        {1250, "\xB9", u"ą"},
        {1253, "\xE1", u"α"},
        {932, "\x82\xA0\x83\x41", u"あア"},
        {936, "\xC4\xE3", u"你"},
        {949, "\xC7\xD1", u"한"},
        {950, "\xA7\x41", u"你"},
        {65001, "\xC3\xA4", u"ä"},
        {28591, "\xE4", u"ä"},
        {866, "\xA0", u"а"},
    };
    for (const auto& [cp, in, out] : rows) {
        bool ok = false;
        EXPECT_EQ(Encoding::fromCodePage(in, cp, &ok), QStringView(out).toString()) << cp;
        EXPECT_TRUE(ok) << cp;
    }
    // Starts true so that an unknown number must clear the flag.
    bool ok = true;
    // An unknown code page gives empty text.
    EXPECT_TRUE(Encoding::fromCodePage("abc", 12345, &ok).isEmpty());
    EXPECT_FALSE(ok);
}

} // namespace
