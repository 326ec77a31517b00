#include "app/hear/Hearing.h"

#include "platform/RichTextView.h"
#include "text/html/HtmlText.h"
#include "text/speech/SpokenText.h"

namespace {
const QString InstallHint = QStringLiteral("Zum Vorlesen bitte speech-dispatcher und espeak-ng "
                                           "installieren");
// A "verse" of many pages (a file without line ends) is not read to its end: the engine
// would be busy for hours and the text sent to it would be megabytes.
constexpr qsizetype LongestSpokenText = 20000;
} // namespace

Hearing::Hearing(Session& state, Options& options, IFrmTipView& view, ISpeech& speech,
                 CommandQueue& commands)
    : m_state(state), m_options(options), m_view(view), m_speech(speech), m_commands(commands) {
    m_speech.setStateHandler([this](SpeechState s) { onState(s); });
}

void Hearing::probe() {
    if (!m_speech.available()) disable();
}

void Hearing::disable() {
    m_disabled = true;
    for (Menu entry : {Menu::mnuVorlesen, Menu::mnuJedenVersVorlesen}) {
        m_view.setMenuEnabled(entry, false);
        m_view.setMenuToolTip(entry, InstallHint);
    }
}

QString Hearing::spokenText() const {
    QString shown;
    if (m_view.checkValue() != 0) {
        // The HTML window shows a page; its verse is the entry's text.
        if (m_state.Verse.contains(m_state.Versindex))
            shown = html::plainText(m_state.Verse.at(m_state.Versindex));
    } else {
        shown = m_view.text1().text();
    }
    if (shown.size() > LongestSpokenText) shown.truncate(LongestSpokenText);
    return speech::spokenVerse(shown);
}

void Hearing::mnuVorlesen_Click() {
    m_pending = false;
    say();
}

void Hearing::say() {
    if (m_disabled) return;
    const QString text = spokenText();
    if (text.isEmpty()) {
        m_speech.stop();
        return;
    }
    m_speech.say(text);
}

void Hearing::verseChanged() {
    m_speech.stop();
    if (m_disabled || m_options.read(Setting::JedenVersVorlesen) <= 0 || m_pending) return;
    m_pending = true;
    // Read once the command has shown the verse (a read may still go on, and a
    // refresh puts the verse it had back after drawing one).
    m_commands.defer([this] {
        if (!m_pending) return;
        m_pending = false;
        say();
    });
}

void Hearing::stop() {
    m_pending = false;
    m_speech.stop();
}

void Hearing::onState(SpeechState s) {
    if (s != SpeechState::Failed) return;
    m_pending = false;
    m_speech.stop();
    m_view.setPanel1(QStringLiteral("Vorlesen abgebrochen: Die Sprachausgabe meldet einen "
                                    "Fehler."));
    if (!m_speech.available()) disable();
}
