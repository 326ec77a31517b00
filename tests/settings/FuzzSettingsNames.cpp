// Random sections, keys and values (any UTF-16, lone surrogates included) written,
// read back by a new store, and compared with what was written.
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir tmp;
    const QString folder = tmp.path();
    QFile::remove(folder + "/Tavelin.conf");

    // UTF-16 units; U+FFFF ends a field, three fields make an entry. Section names come
    // from a short list now and then so that sections collect several keys.
    QStringList fields{QString()};
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t u = char16_t(data[i] | data[i + 1] << 8);
        if (u == 0xFFFF)
            fields.append(QString());
        else
            fields.last().append(QChar(u));
    }
    using Pairs = QList<QPair<QString, QString>>;
    QMap<QString, Pairs> expected;
    {
        SettingsStore store(folder);
        for (qsizetype i = 0; i + 2 < fields.size(); i += 3) {
            QString section = fields[i];
            if (section.size() == 1 && section[0].unicode() < 4)
                section = QStringLiteral("Optionen");
            if (!store.write(section, fields[i + 1], fields[i + 2])) std::abort();
            Pairs& pairs = expected[section];
            auto it = std::find_if(pairs.begin(), pairs.end(),
                                   [&](const auto& p) { return p.first == fields[i + 1]; });
            if (it != pairs.end())
                it->second = fields[i + 2];
            else
                pairs.append({fields[i + 1], fields[i + 2]});
        }
    }
    SettingsStore reopened(folder);
    if (reopened.hadBrokenFile()) std::abort();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (reopened.listSection(it.key()) != it.value()) std::abort();
    return 0;
}
