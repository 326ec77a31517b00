// The shortcut file's text: awkward program paths survive the Exec line, read back
// the way the Desktop Entry rules say; the desktop folder comes from user-dirs.dirs.
#include "text/desktop/DesktopEntry.h"
#include "text/desktop/UserDirs.h"
#include <gtest/gtest.h>

namespace {

const char* const kAwkwardPaths[] = {
    "/opt/Tavelin/Tavelin",        "/home/anna/Meine Programme/Tavelin",
    "/home/o\"brien/Tavelin",      "/home/anna/it's mine/Tavelin",
    "/srv/100%/Tavelin %f",        "/srv/$HOME/Tavelin",
    "/srv/back\\slash/Tavelin",    "/srv/\\\\double/\\$/Tavelin",
    "/srv/`date`/Tavelin",         "/home/jürgen/Größe Öl/Tavelin",
    "/srv/tab\there/Tavelin",      "/srv/semi;colon & pipe|/Tavelin",
    "/srv/ leading blank/Tavelin",
};

// Each awkward path goes through the whole round trip: written into the entry text, its Exec value
// found again, then split back into arguments. The path must come back as one argument, unchanged,
// so any layer that drops or adds a character, or splits at a blank or tab, fails here.
TEST(DesktopEntry, ProgramPathRoundTripsThroughExec) {
    for (const char* raw : kAwkwardPaths) {
        const QString path = QString::fromUtf8(raw);
        SCOPED_TRACE(raw);
        // The third member is the icon path; leaving it empty means the entry gets no Icon line.
        const QString text = desktopEntryText({path, QStringLiteral("/opt/Tavelin"), {}});
        const auto exec = desktopEntryValue(text, QStringLiteral("Exec"));
        ASSERT_TRUE(exec.has_value());
        const auto args = execArguments(*exec);
        ASSERT_TRUE(args.has_value());
        EXPECT_EQ(*args, QStringList{path});
    }
}

// Extra arguments are given as a second parameter and must come after the program, each quoted on
// its own. "x y" would split in two if it were written bare.
TEST(DesktopEntry, ArgumentsFollowTheProgramOnTheExecLine) {
    const QString path = QStringLiteral("/srv/a \"b\" 100%/Tavelin");
    const QString text = desktopEntryText({path, QStringLiteral("/srv"), {}},
                                          {QStringLiteral("--autostart"), QStringLiteral("x y")});
    const auto exec = desktopEntryValue(text, QStringLiteral("Exec"));
    ASSERT_TRUE(exec.has_value());
    EXPECT_EQ(execArguments(*exec),
              (QStringList{path, QStringLiteral("--autostart"), QStringLiteral("x y")}));
}

// The exact escaping, as a desktop reads it: string escapes first, then quoting.
TEST(DesktopEntry, ExecLineIsQuotedAndEscaped) {
    // Each expected line shows both escaping layers. For /a"b/T, quoting turns the quote into
    // backslash-quote, then string escaping doubles that backslash. The file line is therefore
    // Exec="/a\\"b/T", which is four backslashes in the C literal. A lone backslash becomes four
    // in the file. Percent is doubled to %% instead, with no backslash.
    struct Case {
        const char* path;
        const char* execLine;
    } cases[] = {
        {"/opt/Tavelin/Tavelin", "Exec=\"/opt/Tavelin/Tavelin\""},
        {"/a b/Tavelin", "Exec=\"/a b/Tavelin\""},
        {"/a\"b/T", "Exec=\"/a\\\\\"b/T\""},
        {"/a$b/T", "Exec=\"/a\\\\$b/T\""},
        {"/a\\b/T", "Exec=\"/a\\\\\\\\b/T\""},
        {"/a`b/T", "Exec=\"/a\\\\`b/T\""},
        {"/a%b/T", "Exec=\"/a%%b/T\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString text = desktopEntryText({QString::fromUtf8(c.path), QStringLiteral("/"), {}});
        // Comparing whole lines, not substrings, means an Exec line with extra text after the
        // expected value fails.
        EXPECT_TRUE(text.split(u'\n').contains(QString::fromUtf8(c.execLine)))
            << text.toStdString();
    }
}

TEST(DesktopEntry, FileHoldsTheEntryKeys) {
    const QString text =
        desktopEntryText({QStringLiteral("/opt/Ta velin/Tavelin"), QStringLiteral("/opt/Ta velin"),
                          QStringLiteral("/opt/Ta velin/Tavelin.svg")});
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // A missing key yields "?" so the failing EXPECT_EQ shows it, instead of dereferencing an
    // empty optional.
    auto value = [&](const char* key) {
        return desktopEntryValue(text, QString::fromLatin1(key)).value_or(QStringLiteral("?"));
    };
    EXPECT_EQ(value("Type"), QStringLiteral("Application"));
    EXPECT_EQ(value("Name"), QStringLiteral("Tavelin"));
    EXPECT_EQ(value("Path"), QStringLiteral("/opt/Ta velin"));
    EXPECT_EQ(value("Icon"), QStringLiteral("/opt/Ta velin/Tavelin.svg"));
    EXPECT_EQ(value("Terminal"), QStringLiteral("false"));
    EXPECT_EQ(value("X-GNOME-AutoRestart"), QStringLiteral("false"));
    EXPECT_EQ(value("Comment"),
              QStringLiteral("Begrüßt mit einem zufällig gelosten Wort oder Satz"));
    // Without an icon file there is no empty Icon line.
    EXPECT_FALSE(desktopEntryText({QStringLiteral("/x/T"), QStringLiteral("/x"), {}})
                     .contains(QStringLiteral("Icon=")));
}

// These lines show the splitting rules. Runs of blanks separate arguments. Field codes such as %f
// and %U vanish and %% becomes %. Empty quotes give an empty argument, and quoted parts that touch
// join into one argument.
TEST(DesktopEntry, ExecLinesOfOthersAreSplitByTheRules) {
    struct Case {
        const char* exec;
        QStringList args;
    } cases[] = {
        {"tavelin", {"tavelin"}},
        {"  env  A=1   tavelin  ", {"env", "A=1", "tavelin"}},
        {"\"/a b/c\" %f", {"/a b/c"}},
        {"prog %U --x", {"prog", "--x"}},
        {"prog 100%%", {"prog", "100%"}},
        {"prog \"\"", {"prog", ""}},
        {"prog \"a\\\\b\\$c\\`d\\\"e\"", {"prog", "a\\b$c`d\"e"}},
        {"\"a\"\"b\"", {"ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        const auto args = execArguments(QString::fromUtf8(c.exec));
        ASSERT_TRUE(args.has_value());
        EXPECT_EQ(*args, c.args);
    }
    // A quote left open makes the split fail as a whole, rather than returning a partial list.
    EXPECT_FALSE(execArguments(QStringLiteral("\"/a b/c")).has_value());
}

TEST(DesktopEntry, StringEscapesAreUndone) {
    EXPECT_EQ(unescapeStringValue(QStringLiteral("\\sa\\tb\\nc\\rd\\\\e\\$")),
              QStringLiteral(" a\tb\nc\rd\\e\\$"));
    // Only the leading blank becomes \s; the inner blank stays as it is, and the backslash is
    // doubled.
    EXPECT_EQ(escapeStringValue(QStringLiteral(" a b\\")), QStringLiteral("\\sa b\\\\"));
}

TEST(DesktopEntry, ValueIsTakenFromTheDesktopEntryGroupOnly) {
    // The first Exec sits on a comment line and the second in another group, so neither may be
    // taken. Lines end in CRLF and the wanted key has blanks around its equals sign.
    const QString text = QStringLiteral("# Exec=no\r\n[Other]\r\nExec=other\r\n"
                                        "[Desktop Entry]\r\nName=T\r\nExec = \"a b\"\r\n");
    // The value comes back with its quotes still on, because quote removal belongs to
    // execArguments.
    EXPECT_EQ(desktopEntryValue(text, QStringLiteral("Exec")), QStringLiteral("\"a b\""));
    EXPECT_FALSE(desktopEntryValue(text, QStringLiteral("Icon")).has_value());
}

// $HOME is replaced only when it stands alone or is followed by a slash. A trailing slash is
// dropped and escaped quotes are undone. A later valid line overrides an earlier one, while a
// relative or unclosed value is skipped. With no usable line the result falls back to home plus
// /Desktop.
TEST(UserDirs, DesktopFolderIsFound) {
    const QString home = QStringLiteral("/home/anna");
    struct Case {
        const char* text;
        const char* folder;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/anna/Schreibtisch"},
        {"# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
         "XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n",
         "/home/anna/Arbeitsfläche"},
        {"  XDG_DESKTOP_DIR = \"/srv/desk top/\"\n", "/srv/desk top"},
        {"XDG_DESKTOP_DIR=\"$HOME/Mein \\\"Tisch\\\"\"", "/home/anna/Mein \"Tisch\""},
        {"XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/anna"},
        {"XDG_DESKTOP_DIR=\"$HOME/Alt\"\nXDG_DESKTOP_DIR=\"$HOME/Neu\"\n", "/home/anna/Neu"},
        {"XDG_DESKTOP_DIR=\"$HOME/Gut\"\nXDG_DESKTOP_DIR=\"relativ\"\n", "/home/anna/Gut"},
        {"#XDG_DESKTOP_DIR=\"$HOME/Kommentar\"\n", "/home/anna/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOMEx/y\"\n", "/home/anna/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOME/offen\n", "/home/anna/Desktop"},
        {"", "/home/anna/Desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(xdgDesktopFolder(QString::fromUtf8(c.text), home), QString::fromUtf8(c.folder));
    }
}

} // namespace
