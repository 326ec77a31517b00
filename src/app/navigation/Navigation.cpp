// Random draw, steps forward and back, and the automatic advance.
#include "app/FrmTip.h"
#include "app/Options.h"
#include "text/Steps.h"

static QString positionText(const FrmTipState& s) {
    return QString::number(s.Versindex) + QLatin1Char('/') + QString::number(s.Verse.count());
}

void FrmTip::Zufallsvers() {
    m_state.Versindex =
        static_cast<qint32>(randomIndex(m_state.Verse.count(), m_services.random->next()));
    m_state.Seitenindex =
        static_cast<qint32>(randomIndex(m_state.Wechselseiten.size(), m_services.random->next()));
    setPanel2(positionText(m_state));
    DisplayCurrentTip();
}

void FrmTip::cmdNextTip_Click() {
    if (m_state.StartTipp != 0)
        Zufallsvers();
    else
        einlesen();
}

void FrmTip::CommandVor_Click() {
    stepVerse(+1);
}
void FrmTip::CommandZurück_Click() {
    stepVerse(-1);
}

void FrmTip::stepVerse(int delta) {
    if (m_state.StartTipp == 0) {
        einlesen();
        return;
    }
    m_state.Versindex =
        static_cast<qint32>(stepIndex(m_state.Versindex, m_state.Verse.count(), delta));
    m_state.Seitenindex =
        static_cast<qint32>(stepIndex(m_state.Seitenindex, m_state.Wechselseiten.size(), delta));
    setPanel2(positionText(m_state));
    DisplayCurrentTip();
}

void FrmTip::timerTick() {
    if (!m_timer1->isEnabled()) return;
    // A tick during a read is dropped: the clock is looked at again 60 ms later.
    if (readRunning()) return;
    const QString t = m_services.clock->now().toString(QStringLiteral("mm:ss"));
    if (t == m_state.Uhr) return;
    m_state.Uhr = t;
    m_state.Sekunden += 1;
    if (!(m_state.Sekunden > m_options.read(Setting::Sekunden))) return;
    const auto direction = [this] { return m_options.read(Setting::NächsterVers); };
    if (direction() == 0) click(Control::cmdNextTip);
    if (direction() == 1) click(Control::CommandZurück);
    if (direction() == 2) click(Control::CommandVor);
    if (direction() == 3) click(Control::cmdNextTip);
    m_state.Sekunden = 0;
}
