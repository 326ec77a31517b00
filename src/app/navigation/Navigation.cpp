// Random draw, steps forward and back, and the automatic advance.
#include "app/navigation/Navigation.h"
#include "app/Options.h"
#include "text/Steps.h"
#include "text/VerseText.h"

#include <algorithm>

// Gives panel 2 text such as "12/340": the current Versindex, counted from 1, over the number of
// entries in the verse list.
static QString positionText(const Session& s) {
    return QString::number(s.Versindex) + QLatin1Char('/') + QString::number(s.Verse.count());
}

Navigation::Navigation(Session& state, Options& options, IFrmTipView& view, IClock& clock,
                       IRandom& random, const CommandQueue& commands, ITimer& timer1,
                       const QString& stateFolder, std::function<void()> readAgain,
                       std::function<void()> showAgain)
    : m_state(state), m_options(options), m_view(view), m_clock(clock), m_random(random),
      m_commands(commands), m_timer1(timer1), m_readAgain(std::move(readAgain)),
      m_showAgain(std::move(showAgain)), m_rounds(stateFolder) {}

// Returns an empty function when neither rule is on, and Zufallsvers then falls back to
// randomIndex over all entries. The rule, the book path and today's date are captured when this is
// called. The day's verse is due only while the stored Tagesvers is not today, so after it has
// been chosen once, later draws that day use the round or a plain random choice.
std::function<quint64(quint64)> Navigation::chooser() {
    VerseRule rule;
    rule.everyOnce = m_options.read(Setting::JederVersEinmal) > 0;
    const bool daily = m_options.read(Setting::VersDesTages) > 0;
    if (!rule.everyOnce && !daily) return {};
    const QDate today = m_clock.now().date();
    if (daily && m_state.Tagesvers != today) rule.day = today;
    const QString path = m_state.Buch;
    return [this, rule, path, today](quint64 count) {
        bool dayChosen = false;
        const quint64 verse =
            chooseVerse(rule, m_rounds, path, count,
                        wideRandom([this] { return m_random.next(); }, count), &dayChosen);
        // Tagesvers is recorded only when the day's verse really was chosen. TagesversAufSchirm is
        // set on every call, so a draw that was not the day's verse clears it.
        if (dayChosen) m_state.Tagesvers = today;
        m_state.TagesversAufSchirm = dayChosen;
        return verse;
    };
}

// The cache is keyed only on the book path and the verse count, and it is rebuilt when either of
// them changes.
const std::vector<qint32>& Navigation::versePositions() {
    if (m_positionsOf == m_state.Buch && m_positionsCount == m_state.Verse.count())
        return m_positions;
    m_positions.clear();
    // Only text files skip lines made of spaces and tabs, empty lines included; every entry of
    // other kinds counts as a verse. The list counts from 1, hence at(i + 1). For example, lines
    // "a", "  ", "b" give positions 0 and 2.
    const bool lines = verseKindOf(m_state.Buch) == VerseKind::Text;
    for (qint32 i = 0; i < m_state.Verse.count(); ++i) {
        if (lines) {
            const QString line = m_state.Verse.at(i + 1);
            if (std::all_of(line.begin(), line.end(),
                            [](QChar c) { return c == u' ' || c == u'\t'; }))
                continue;
        }
        // Positions are pushed in increasing order, which the binary search in stepVerse relies
        // on.
        m_positions.push_back(i);
    }
    m_positionsOf = m_state.Buch;
    m_positionsCount = m_state.Verse.count();
    return m_positions;
}

void Navigation::Zufallsvers() {
    // In QuickTipp mode the read has drawn already, by the same choice.
    std::function<quint64(quint64)> choose;
    if (m_state.StartTipp != 0) choose = chooser();
    if (m_state.StartTipp != 0) m_state.TagesversAufSchirm = false;
    const std::vector<qint32>* verses = choose ? &versePositions() : nullptr;
    // choose gets the number of real verses and returns an index into the positions, and +1 turns
    // the 0-based position into Versindex. For example, with positions {0, 2} and choose returning
    // 1, Versindex becomes 3. When no rule is on or the file has no real verses, the draw is over
    // all entries.
    if (verses && !verses->empty())
        m_state.Versindex = (*verses)[choose(verses->size())] + 1;
    else
        m_state.Versindex =
            static_cast<qint32>(randomIndex(m_state.Verse.count(), m_random.next()));
    // The page is drawn after the verse, each with its own m_random.next(), so this order decides
    // which number each one gets.
    m_state.Seitenindex =
        static_cast<qint32>(randomIndex(m_state.Wechselseiten.size(), m_random.next()));
    m_view.setPanel2(positionText(m_state));
    m_showAgain();
}

void Navigation::cmdNextTip_Click() {
    // With StartTipp 0 the next verse comes from reading the file again, not from a draw here.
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
    // With StartTipp 0 a step does not move the index; it reads the file again, as
    // cmdNextTip_Click does.
    if (m_state.StartTipp == 0) {
        m_readAgain();
        return;
    }
    m_state.Versindex =
        static_cast<qint32>(stepIndex(m_state.Versindex, m_state.Verse.count(), delta));
    m_state.TagesversAufSchirm = false;
    if (m_options.read(Setting::JederVersEinmal) > 0) {
        // A verse reached by a step has been shown, as one drawn.
        const std::vector<qint32>& verses = versePositions();
        // Versindex counts from 1 and positions from 0. A blank text line reached by a step has no
        // position and is not noted. The offset inside the positions is the verse number the round
        // uses.
        const auto at = std::lower_bound(verses.begin(), verses.end(), m_state.Versindex - 1);
        if (at != verses.end() && *at == m_state.Versindex - 1)
            noteVerseShown(m_rounds, m_state.Buch, verses.size(),
                           static_cast<quint64>(at - verses.begin()));
    }
    // The stationery page steps in the same direction as the verse.
    m_state.Seitenindex =
        static_cast<qint32>(stepIndex(m_state.Seitenindex, m_state.Wechselseiten.size(), delta));
    m_view.setPanel2(positionText(m_state));
    m_showAgain();
}

// Called on every timer tick. The seconds counter advances only when the mm:ss text changes, so
// several ticks within one second count once.
void Navigation::timerTick() {
    if (!m_timer1.isEnabled()) return;
    // A tick during a read is dropped: the clock is looked at again 60 ms later.
    if (m_commands.readRunning()) return;
    const QString t = m_clock.now().toString(QStringLiteral("mm:ss"));
    if (t == m_state.Uhr) return;
    m_state.Uhr = t;
    m_state.Sekunden += 1;
    // The advance fires at the first count above the setting. With Sekunden set to 10 it fires on
    // the 11th change of the clock text, and the counter then starts again at 0.
    if (!(m_state.Sekunden > m_options.read(Setting::Sekunden))) return;
    // The direction setting is read again before each comparison. Values 0 and 3 both click
    // cmdNextTip, and any other value clicks nothing but still resets the counter.
    const auto direction = [this] { return m_options.read(Setting::NächsterVers); };
    if (direction() == 0) m_view.click(Control::cmdNextTip);
    if (direction() == 1) m_view.click(Control::CommandZurück);
    if (direction() == 2) m_view.click(Control::CommandVor);
    if (direction() == 3) m_view.click(Control::cmdNextTip);
    m_state.Sekunden = 0;
}
