/*
 * Turns the live window, the session, the settings file and the scripted services' records into
 * one JSON object. dumpState reads the window through the program when there is one. Without a
 * program, each window field becomes an empty string, false, zero or null, and the session fields
 * come from a default Session. The helpers in the unnamed namespace each turn one kind of value
 * into JSON: optional strings, pictures, settings sections and the session.
 */
#include "Dump.h"

#include <QAction>
#include <QImage>
#include <QJsonArray>

#include "ScriptedServices.h"
#include "app/Program.h"
#include "platform/RichTextView.h"
#include "platform/SettingsStore.h"

namespace {
// An empty optional becomes JSON null, so a clipboard format that was never put differs in the
// dump from one put with an empty string.
QJsonValue orNull(const std::optional<QString>& v) {
    return v ? QJsonValue(*v) : QJsonValue();
}

// A picture's size in pixels, and whether all its pixels are of one colour.
QJsonValue pictureOf(const QImage& picture) {
    if (picture.isNull()) return QJsonValue();
    // Converting to ARGB32 lets each scan line be read as an array of QRgb, whatever format the
    // picture came in.
    const QImage rgb = picture.convertToFormat(QImage::Format_ARGB32);
    bool blank = true;
    const QRgb first = rgb.pixel(0, 0);
    // Every pixel is compared with the top-left one. The first difference breaks the row loop, and
    // the cleared flag ends the outer loop, so a picture that is not blank stops the scan early.
    for (int y = 0; y < rgb.height() && blank; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (line[x] != first) {
                blank = false;
                break;
            }
    }
    return QJsonObject{{"width", rgb.width()}, {"height", rgb.height()}, {"blank", blank}};
}

QJsonArray pairs(const SettingsStore& store, const QString& section) {
    QJsonArray out;
    // Each key and value of the section becomes a two-element array, in the order listSection
    // returns them.
    for (const auto& [key, value] : store.listSection(section))
        out.append(QJsonArray{key, value});
    return out;
}

// The session's fields under their own names. The window kind goes through number() to become a
// JSON number, and the verse list is taken as plain strings.
QJsonObject stateOf(const Session& st) {
    return QJsonObject{
        {"Buch", st.Buch},
        {"Fensterumstellung", number(st.Fensterumstellung)},
        {"StartTipp", st.StartTipp},
        {"Versindex", st.Versindex},
        {"Seitenindex", st.Seitenindex},
        {"Verse", QJsonArray::fromStringList(st.Verse.toStringList())},
        {"Wechselseiten", QJsonArray::fromStringList(st.Wechselseiten)},
        // The recent-files menu keeps its index once it exists.
        {"DateiAnfang", st.DateiAnfang},
        {"DateiEnde", st.DateiEnde},
        {"Bild", st.Bild},
        {"Recentzahl", st.Recentzahl},
        {"Recentindex", st.Recentindex},
        {"Uhr", st.Uhr},
        {"Sekunden", st.Sekunden},
    };
}
} // namespace

QJsonObject dumpState(Program* program, const SettingsStore& store, const ScriptedState& s) {
    QJsonObject d;
    // Without a program there is no window, so w stays null and each window field below falls back
    // to an empty, false, zero or null value.
    FrmTip* w = program ? &program->window() : nullptr;
    // Gives the state object the same keys when there is no program, filled with a default
    // session's values.
    const Session empty;
    d["caption"] = w ? w->windowTitle() : QString();
    d["panel1"] = w ? w->panel1() : QString();
    d["panel1Tip"] = w ? w->panel1Tip() : QString();
    d["panel2"] = w ? w->panel2() : QString();
    if (w) {
        RichTextView* t = &w->text1();
        d["text1"] = QJsonObject{{"text", t->text()},
                                 {"rtf", t->textRtf()},
                                 {"fontName", t->fontName()},
                                 {"fontSize", t->fontSize()},
                                 {"visible", !t->isHidden()}};
    } else {
        // Null rather than an empty object tells a script that no text view exists yet.
        d["text1"] = QJsonValue();
    }
    d["picture1Visible"] = w ? w->visible(Control::Picture1) : false;
    d["browserVisible"] = w ? w->visible(Control::WebBrowser1) : false;
    d["browserPath"] = s.browser ? s.browser->currentPath() : QString();
    d["check"] = w ? w->checkValue() : 0;
    d["timer"] = s.timerEnabled;
    d["cursor"] = (w && w->busy()) ? "busy" : "normal";
    d["state"] = stateOf(program ? program->session() : empty);

    QJsonObject menus;
    QJsonObject controls;
    QJsonObject pictures;
    if (w) {
        // One entry per row of the menu table, keyed by the row's name. A separator's caption is
        // written as a single dash instead of its text.
        for (const MenuRow& row : menuTable()) {
            const QAction* a = w->menuAction(row.menu);
            menus[row.name.toString()] =
                QJsonObject{{"caption", a->isSeparator() ? "-" : a->text()},
                            {"checked", w->menuChecked(row.menu)},
                            {"enabled", a->isEnabled()},
                            {"visible", a->isVisible()},
                            {"tag", w->menuTag(row.menu)}};
        }
        for (const ControlRow& row : controlTable()) {
            const QString name = row.name.toString();
            const Rect r = w->bounds(row.control);
            controls[name] = QJsonObject{{"left", r.left},
                                         {"top", r.top},
                                         {"width", r.width},
                                         {"height", r.height},
                                         {"visible", w->visible(row.control)}};
            // Only controls whose row has a design picture number of zero or more get a picture
            // entry.
            if (row.designPicture >= 0) pictures[name] = w->picture(row.control);
        }
    }
    d["menus"] = menus;
    d["controls"] = controls;
    d["pictures"] = pictures;
    d["settings"] = QJsonObject{{"Optionen", pairs(store, QStringLiteral("Optionen"))},
                                {"Merk_Liste", pairs(store, QStringLiteral("Merk_Liste"))}};
    d["music"] = QJsonObject{{"loaded", s.musicLoaded}, {"file", s.musicFile}};
    // The tool tip of the reading menu item goes with the speech state; without a program it is an
    // empty string.
    const QAction* reading = program ? program->window().menuAction(Menu::mnuVorlesen) : nullptr;
    d["speech"] = QJsonObject{{"available", s.speechAvailable},
                              {"spoken", s.spoken},
                              {"speaking", s.speaking},
                              {"toolTip", reading ? reading->toolTip() : QString()}};
    d["launches"] = s.launches;
    d["clipboard"] = QJsonObject{{"text", orNull(s.clipboardText)},
                                 {"rtf", orNull(s.clipboardRtf)},
                                 {"png", pictureOf(s.clipboardPicture)}};
    d["messages"] = s.messages;
    d["dialogs"] = s.dialogs;
    d["unanswered"] = s.unanswered;
    d["printed"] = s.printed;
    Info* info = program ? program->info() : nullptr;
    QJsonObject infoPictures;
    // The Info dialog's picture numbers are copied by name; with no Info dialog the object stays
    // empty.
    if (info) {
        const QMap<QString, int> numbers = info->pictures();
        for (auto it = numbers.begin(); it != numbers.end(); ++it)
            infoPictures[it.key()] = it.value();
    }
    // The search dialog and the last search it ran (kept after it closes).
    Suche* suche = program ? &program->suche() : nullptr;
    d["search"] =
        QJsonObject{{"open", suche && suche->dialog() != nullptr},
                    {"words", suche ? suche->lastWords() : QString()},
                    {"hits", QJsonArray::fromStringList(suche ? suche->hitTexts() : QStringList())},
                    {"status", suche ? suche->status() : QString()}};
    // Open is true exactly when the program returns an Info dialog.
    d["info"] = QJsonObject{{"open", info != nullptr},
                            {"text", info ? info->text() : QString()},
                            {"pictures", infoPictures}};
    return d;
}
