// Writing and reading Desktop Entry text; see DesktopEntry.h.
#include "text/desktop/DesktopEntry.h"

QString quoteExecArgument(const QString& argument) {
    QString out = QStringLiteral("\"");
    for (const QChar ch : argument) {
        // These four characters are exactly the ones a backslash may escape inside a quoted
        // argument, and execArguments undoes this same set.
        if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\') {
            out += u'\\';
            out += ch;
        } else if (ch == u'%') {
            // A single % would start a field code; doubled, execArguments reads it back as one %.
            out += QStringLiteral("%%");
        } else {
            out += ch;
        }
    }
    out += u'"';
    return out;
}

QString escapeStringValue(const QString& value) {
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        if (ch == u'\\')
            out += QStringLiteral("\\\\");
        else if (ch == u'\n')
            out += QStringLiteral("\\n");
        else if (ch == u'\t')
            out += QStringLiteral("\\t");
        else if (ch == u'\r')
            out += QStringLiteral("\\r");
        else if (ch == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += ch;
    }
    return out;
}

QString unescapeStringValue(const QString& raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar ch = raw[i];
        // A backslash as the last character has nothing to escape and is kept as it is.
        if (ch != u'\\' || i + 1 == raw.size()) {
            out += ch;
            continue;
        }
        const QChar next = raw[i + 1];
        if (next == u's')
            out += u' ';
        else if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'\\')
            out += u'\\';
        else {
            out += ch;
            continue; // not a string escape: the backslash stays for the next rule
        }
        // Skips the escaped character as well. So "\\n" gives a backslash followed by n, not a
        // newline.
        ++i;
    }
    return out;
}

QString desktopEntryText(const ShortcutTarget& target, const QStringList& arguments) {
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n"
                                  "Name=Tavelin\n"
                                  "Comment=Begrüßt mit einem zufällig gelosten Wort oder Satz\n");
    // Each argument is quoted before the whole line is string-escaped, so a backslash is doubled
    // twice: a\b becomes a\\b inside quotes and then a\\\\b in the file.
    QString exec = quoteExecArgument(target.programPath);
    for (const QString& argument : arguments)
        exec += u' ' + quoteExecArgument(argument);
    text += QStringLiteral("Exec=") + escapeStringValue(exec) + u'\n';
    text += QStringLiteral("Path=") + escapeStringValue(target.programFolder) + u'\n';
    if (!target.iconPath.isEmpty())
        text += QStringLiteral("Icon=") + escapeStringValue(target.iconPath) + u'\n';
    text += QStringLiteral("Terminal=false\n");
    // A session that starts the program from the autostart folder does not start it again
    // when it ends; the program asks the session manager the same.
    text += QStringLiteral("X-GNOME-AutoRestart=false\n");
    return text;
}

std::optional<QString> desktopEntryValue(const QString& fileText, const QString& key) {
    bool inGroup = false;
    const QStringList lines = fileText.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.startsWith(u'[')) {
            // Every group header switches membership, so the same key in any later group is
            // ignored.
            inGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inGroup || line.startsWith(u'#')) continue;
        const qsizetype eq = line.indexOf(u'=');
        // The first matching line in the group wins, and blanks around the key name are ignored in
        // the comparison.
        if (eq < 0 || line.left(eq).trimmed() != key) continue;
        QString raw = line.mid(eq + 1);
        while (raw.startsWith(u' '))
            raw.remove(0, 1); // blanks around "=" are ignored
        return unescapeStringValue(raw);
    }
    return std::nullopt;
}

std::optional<QStringList> execArguments(const QString& execValue) {
    QStringList args;
    QString current;
    bool inArg = false; // something (possibly "") has been read for this argument
    bool inQuote = false;
    bool onlyFieldCode = false; // the argument so far is a field code alone
    // Emits the argument unless nothing was read or it was only field codes; a quoted "" has set
    // inArg and so still gives an empty argument.
    auto finish = [&] {
        if (inArg && !onlyFieldCode) args << current;
        current.clear();
        inArg = false;
        onlyFieldCode = false;
    };
    for (qsizetype i = 0; i < execValue.size(); ++i) {
        const QChar ch = execValue[i];
        if (inQuote) {
            if (ch == u'"') {
                inQuote = false;
            } else if (ch == u'\\' && i + 1 < execValue.size() &&
                       QStringLiteral("\"`$\\").contains(execValue[i + 1])) {
                // The escaped character is taken literally and the index moves past it; any other
                // backslash inside quotes is kept as text.
                current += execValue[++i];
            } else if (ch == u'%' && i + 1 < execValue.size() && execValue[i + 1] == u'%') {
                current += u'%';
                ++i;
            } else {
                current += ch;
            }
            continue;
        }
        // Whitespace outside quotes ends an argument. A run of blanks gives nothing extra, because
        // finish ignores an argument with nothing read.
        if (ch == u' ' || ch == u'\t' || ch == u'\n') {
            finish();
        } else if (ch == u'"') {
            inQuote = true;
            inArg = true;
            onlyFieldCode = false;
        } else if (ch == u'%' && i + 1 < execValue.size()) {
            const QChar code = execValue[++i];
            if (code == u'%') {
                current += u'%';
                onlyFieldCode = false;
            } else {
                // The argument stays a lone field code only if the code opens it or follows
                // another code. "%f" alone is dropped, while "a%f" gives "a" and the code adds
                // nothing.
                onlyFieldCode = !inArg || onlyFieldCode;
            }
            inArg = true;
        } else {
            current += ch;
            inArg = true;
            onlyFieldCode = false;
        }
    }
    // An open quote returns nullopt before finish runs, so no partial list is ever returned.
    if (inQuote) return std::nullopt;
    finish();
    return args;
}
