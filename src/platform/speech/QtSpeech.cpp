#include "platform/speech/QtSpeech.h"

#include <QLocale>
#include <QTextToSpeech>

QtSpeech::QtSpeech() = default;

QtSpeech::~QtSpeech() {
    // Reading must not outlive the window it was started from.
    if (m_engine) m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
}

QString QtSpeech::preferredEngine() {
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.contains(QStringLiteral("speechd"))) return QStringLiteral("speechd");
    return engines.value(0);
}

bool QtSpeech::available() {
    if (m_broken) return false;
    if (m_engine) return true;
    return !preferredEngine().isEmpty();
}

bool QtSpeech::engine() {
    if (m_engine) return true;
    if (m_broken) return false;
    const QString name = preferredEngine();
    if (name.isEmpty()) {
        m_broken = true;
        return false;
    }
    m_engine = new QTextToSpeech(name, this);
    if (m_engine->state() == QTextToSpeech::Error) {
        delete m_engine;
        m_engine = nullptr;
        m_broken = true;
        return false;
    }
    // A German voice where the engine has one; the engine's own choice otherwise.
    const QList<QLocale> locales = m_engine->availableLocales();
    QLocale german(QLocale::German, QLocale::Germany);
    for (const QLocale& locale : locales) {
        if (locale.language() != QLocale::German) continue;
        german = locale;
        if (locale.territory() == QLocale::Germany) break;
    }
    m_engine->setLocale(german);
    connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking)
            setState(SpeechState::Speaking);
        else if (state == QTextToSpeech::Error)
            setState(SpeechState::Failed);
        else if (state == QTextToSpeech::Ready)
            setState(SpeechState::Ready);
    });
    return true;
}

void QtSpeech::say(const QString& text) {
    if (!engine()) {
        setState(SpeechState::Failed);
        return;
    }
    m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
    m_engine->say(text);
    if (m_engine->state() == QTextToSpeech::Error) setState(SpeechState::Failed);
}

void QtSpeech::stop() {
    if (m_engine) m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
    if (m_state == SpeechState::Speaking) setState(SpeechState::Ready);
}

void QtSpeech::setStateHandler(std::function<void(SpeechState)> handler) {
    m_handler = std::move(handler);
}

void QtSpeech::setState(SpeechState state) {
    if (state == m_state) return;
    m_state = state;
    if (m_handler) m_handler(state);
}
