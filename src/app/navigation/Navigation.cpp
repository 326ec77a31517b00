// Random draw, steps forward and back, and the automatic advance.
#include "app/navigation/Navigation.h"
#include "app/Options.h"
#include "text/Steps.h"

static QString positionText(const Session& s) {
    return QString::number(s.Versindex) + QLatin1Char('/') + QString::number(s.Verse.count());
}

Navigation::Navigation(Session& state, Options& options, IFrmTipView& view, IClock& clock,
                       IRandom& random, const CommandQueue& commands, ITimer& timer1,
                       std::function<void()> readAgain, std::function<void()> showAgain)
    : m_state(state), m_options(options), m_view(view), m_clock(clock), m_random(random),
      m_commands(commands), m_timer1(timer1), m_readAgain(std::move(readAgain)),
      m_showAgain(std::move(showAgain)) {}

void Navigation::Zufallsvers() {
    m_state.Versindex = static_cast<qint32>(randomIndex(m_state.Verse.count(), m_random.next()));
    m_state.Seitenindex =
        static_cast<qint32>(randomIndex(m_state.Wechselseiten.size(), m_random.next()));
    m_view.setPanel2(positionText(m_state));
    m_showAgain();
}

void Navigation::cmdNextTip_Click() {
    if (m_state.StartTipp != 0)
        Zufallsvers();
    else
        m_readAgain();
}

void Navigation::CommandVor_Click() {
    stepVerse(+1);
}
void Navigation::CommandZurück_Click() {
    stepVerse(-1);
}

void Navigation::stepVerse(int delta) {
    if (m_state.StartTipp == 0) {
        m_readAgain();
        return;
    }
    m_state.Versindex =
        static_cast<qint32>(stepIndex(m_state.Versindex, m_state.Verse.count(), delta));
    m_state.Seitenindex =
        static_cast<qint32>(stepIndex(m_state.Seitenindex, m_state.Wechselseiten.size(), delta));
    m_view.setPanel2(positionText(m_state));
    m_showAgain();
}

void Navigation::timerTick() {
    if (!m_timer1.isEnabled()) return;
    // A tick during a read is dropped: the clock is looked at again 60 ms later.
    if (m_commands.readRunning()) return;
    const QString t = m_clock.now().toString(QStringLiteral("mm:ss"));
    if (t == m_state.Uhr) return;
    m_state.Uhr = t;
    m_state.Sekunden += 1;
    if (!(m_state.Sekunden > m_options.read(Setting::Sekunden))) return;
    const auto direction = [this] { return m_options.read(Setting::NächsterVers); };
    if (direction() == 0) m_view.click(Control::cmdNextTip);
    if (direction() == 1) m_view.click(Control::CommandZurück);
    if (direction() == 2) m_view.click(Control::CommandVor);
    if (direction() == 3) m_view.click(Control::cmdNextTip);
    m_state.Sekunden = 0;
}
