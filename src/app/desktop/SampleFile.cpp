// The sample verse file: written into the program folder and shown.
#include <QStringList>

#include "app/desktop/SampleFile.h"
#include "app/verses/Reading.h"
#include "platform/FileServices.h"
#include "platform/RichTextView.h"

namespace {
// The sample's file name in the program folder; both the writing and the reading use this same
// path.
const QString SampleName = QStringLiteral("TIPP_DES_TAGES.TXT");

// Built on the first call and kept for the whole run; the order of the entries is the order of
// lines in the written file.
const QStringList& sampleVerses() {
    static const QStringList verses = {
        QStringLiteral("Röm2,4 Oder verachtest du den Reichtum seiner Güte, Geduld und "
                       "Langmütigkeit? Weißt du nicht, daß dich Gottes Güte zur Buße leitet ?"),
        QStringLiteral("Röm2,11 Denn es ist kein Ansehen der Person vor Gott."),
        QStringLiteral("Röm2,13 [sintemal vor Gott nicht, die das Gesetz hören, gerecht sind, "
                       "sondern die das Gesetz tun, werden gerecht sein."),
        QStringLiteral("Röm3,20 darum daß kein Fleisch durch des Gesetzes Werke vor ihm gerecht "
                       "sein kann; denn durch das Gesetz kommt Erkenntnis der Sünde."),
        QStringLiteral("Röm3,22 Ich sage aber von solcher Gerechtigkeit vor Gott, die da kommt "
                       "durch den Glauben an Jesum Christum zu allen und auf alle, die da "
                       "glauben."),
        QStringLiteral("Röm3,23 Denn es ist hier kein Unterschied: sie sind allzumal Sünder und "
                       "mangeln des Ruhmes, den sie bei Gott haben sollten,"),
        QStringLiteral("Röm3,24 und werden ohne Verdienst gerecht aus seiner Gnade durch die "
                       "Erlösung, so durch Jesum Christum geschehen ist,"),
        QStringLiteral("Röm3,28 So halten wir nun dafür, daß der Mensch gerecht werde ohne des "
                       "Gesetzes Werke, allein durch den Glauben."),
        QStringLiteral("Röm5,18 Wie nun durch eines Sünde die Verdammnis über alle Menschen "
                       "gekommen ist, so ist auch durch eines Gerechtigkeit die Rechtfertigung "
                       "des Lebens über alle Menschen gekommen."),
        QStringLiteral("Röm6,3 Wisset ihr nicht, daß alle, die wir in Jesus Christus getauft "
                       "sind, die sind in seinen Tod getauft ?"),
        QStringLiteral("Röm6,4 So sind wir ja mit ihm begraben durch die Taufe in den Tod, auf "
                       "daß, gleichwie Christus ist auferweckt von den Toten durch die "
                       "Herrlichkeit des Vaters, also sollen auch wir in einem neuen Leben "
                       "wandeln."),
        QStringLiteral("Röm6,23 Denn der Tod ist der Sünde Sold; aber die Gabe Gottes ist das "
                       "ewige Leben in Christo Jesu, unserm HERRN."),
        QStringLiteral("Röm7,18 Denn ich weiß, daß in mir, das ist in meinem Fleische, wohnt "
                       "nichts Gutes. Wollen habe ich wohl, aber vollbringen das Gute finde ich "
                       "nicht."),
        QStringLiteral("Röm7,19 Denn das Gute, das ich will, das tue ich nicht; sondern das Böse, "
                       "das ich nicht will, das tue ich."),
        QStringLiteral("Röm7,24 Ich elender Mensch! wer wird mich erlösen von dem Leibe dieses "
                       "Todes?"),
        QStringLiteral("Röm7,25 Ich danke Gott durch Jesum Christum, unserm HERRN. So diene ich "
                       "nun mit dem Gemüte dem Gesetz Gottes, aber mit dem Fleische dem Gesetz "
                       "der Sünde."),
        QStringLiteral("Röm8,1 So ist nun nichts Verdammliches an denen, die in Christo Jesu "
                       "sind, die nicht nach dem Fleisch wandeln, sondern nach dem Geist."),
        QStringLiteral("Röm8,14 Denn welche der Geist Gottes treibt, die sind Gottes Kinder."),
    };
    return verses;
}
} // namespace

SampleFile::SampleFile(Session& state, IFrmTipView& view, const Paths& paths, IDialogs& dialogs,
                       Reading& reading)
    : m_state(state), m_view(view), m_paths(paths), m_dialogs(dialogs), m_reading(reading) {}

bool SampleFile::Beispieltexterstellen() {
    QString text;
    // Each verse is preceded by CRLF, so the text starts with an empty line and has no line break
    // at its end; 18 verses give 18 CRLF pairs and 19 lines.
    for (const QString& verse : sampleVerses())
        text += QStringLiteral("\r\n") + verse;
    // The view holds the sample text even when the write below is refused, though
    // mnuBeispieltext_Click reads the file from disk afterwards anyway.
    m_view.text1().setText(text);
    const QString path = Files::join(m_paths.programFolder, SampleName);
    // A file marked read-only is left untouched and reported as not written.
    if (Files::markedReadOnly(path)) return false;
    // The view's text is saved as plain text, and the save's result becomes the return value.
    return m_view.text1().saveFile(path, RichTextView::PlainText);
}

void SampleFile::mnuBeispieltext_Click() {
    const QString path = Files::join(m_paths.programFolder, SampleName);
    // The question comes only when the file already exists; a new file is written without asking.
    if (Files::fileExists(path)) {
        const MsgAnswer answer = m_dialogs.messageBox(
            QStringLiteral("Tavelin"),
            SampleName + QStringLiteral(" ist schon vorhanden.\r\nDatei überschreiben?"),
            MsgButtons::OkCancel, MsgIcon::None, 2);
        // Only Cancel stops here; any other answer goes on to overwrite.
        if (answer == MsgAnswer::Cancel) return;
    }
    const bool written = Beispieltexterstellen();
    // The old file, or none, is read and shown as it is.
    m_state.Buch = path;
    m_reading.einlesen();
    // The reading writes the file into panel 1; the failure must stay readable there.
    if (!written)
        m_view.setPanel1(QStringLiteral("FEHLER. Beispieltext nicht gespeichert: ") + SampleName);
}
