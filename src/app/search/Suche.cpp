#include "app/search/Suche.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/display/VerseDisplay.h"

namespace {
// Events run at least this often while a search goes on.
constexpr qint64 EventsEveryMs = 30;
// A hit is listed on one line of at most this many characters.
constexpr qsizetype ListedLength = 200;

QString listedLine(QString text) {
    text.replace(u'\n', QStringLiteral(" / "));
    if (text.size() > ListedLength) text = text.left(ListedLength) + QStringLiteral(" …");
    return text;
}

QString hitCount(qint64 count) {
    return QStringLiteral("%1 Treffer").arg(count);
}
} // namespace

SearchDialog::SearchDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSuche"));
    setWindowTitle(QStringLiteral("Suchen"));
    m_words = new QLineEdit(this);
    m_words->setObjectName(QStringLiteral("txtSuche"));
    m_words->setPlaceholderText(QStringLiteral("Wörter, die der Vers enthält"));
    m_start = new QPushButton(QStringLiteral("&Suchen"), this);
    m_start->setObjectName(QStringLiteral("cmdSuchen"));
    // Enter belongs to the field and the list, never to a default button.
    m_start->setAutoDefault(false);
    m_hits = new QListWidget(this);
    m_hits->setObjectName(QStringLiteral("lstTreffer"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto* row = new QHBoxLayout;
    row->addWidget(m_words, 1);
    row->addWidget(m_start);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_hits, 1);
    layout->addWidget(m_status);
    resize(560, 380);

    connect(m_words, &QLineEdit::returnPressed, this, &SearchDialog::startSearch);
    connect(m_start, &QPushButton::clicked, this, &SearchDialog::startSearch);
    connect(m_hits, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { chooseHit(m_hits->row(item)); });
}

QString SearchDialog::words() const {
    return m_words->text();
}
void SearchDialog::setWords(const QString& words) {
    m_words->setText(words);
}
QStringList SearchDialog::hits() const {
    QStringList out;
    for (int i = 0; i < m_hits->count(); ++i)
        out << m_hits->item(i)->text();
    return out;
}
QString SearchDialog::status() const {
    return m_status->text();
}

void SearchDialog::startSearch() {
    // A search asked for while one runs begins when that one has stopped.
    if (m_searching) {
        m_cancelled = true;
        return;
    }
    m_cancelled = false;
    if (onSearch) onSearch(m_words->text());
}

void SearchDialog::chooseHit(int row) {
    if (row >= 0 && row < m_hits->count() && onChoose) onChoose(row);
}

void SearchDialog::escape() {
    // The first Esc stops a search; with none running it closes the dialog.
    if (m_searching)
        m_cancelled = true;
    else
        close();
}

void SearchDialog::clearHits() {
    m_hits->clear();
}
void SearchDialog::addHit(const QString& text) {
    m_hits->addItem(text);
    if (m_hits->count() == 1) m_hits->setCurrentRow(0);
}
void SearchDialog::setStatus(const QString& text) {
    m_status->setText(text);
}
void SearchDialog::setSearching(bool searching) {
    m_searching = searching;
    m_start->setText(searching ? QStringLiteral("&Abbrechen") : QStringLiteral("&Suchen"));
    if (!searching) m_cancelled = false;
}

void SearchDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SearchDialog::closeEvent(QCloseEvent* event) {
    // Closed during a search, the search stops; the dialog goes at once.
    m_cancelled = true;
    QDialog::closeEvent(event);
}

Suche::Suche(Session& state, IFrmTipView& view, VerseDisplay& display, CommandQueue& commands,
             const Services& services, QWidget* window)
    : m_state(state), m_view(view), m_display(display), m_commands(commands), m_services(services),
      m_window(window), m_indexes(VerseIndexStore::folderIn(services.paths.cacheFolder)) {}

Suche::~Suche() {
    delete m_dialog.data();
}

SearchDialog* Suche::dialog() const {
    return m_dialog && m_dialog->isVisible() ? m_dialog.data() : nullptr;
}

QStringList Suche::hitTexts() const {
    return m_dialog ? m_dialog->hits() : QStringList();
}

QString Suche::status() const {
    return m_status;
}

void Suche::mnuSuchen_Click() {
    if (!m_dialog) {
        m_dialog = new SearchDialog(m_window);
        m_dialog->onSearch = [this](const QString& words) { run(words); };
        m_dialog->onChoose = [this](int row) { show(row); };
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
    if (m_onOpen) m_onOpen(*m_dialog);
}

bool Suche::stillWanted() {
    // Events run at once at the first slice, so that the dialog shows the search begun.
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= EventsEveryMs) {
        m_dialog->setStatus(QStringLiteral("Suche... ") + hitCount(m_count) +
                            QStringLiteral("  [Esc = Abbrechen]"));
        m_services.events->processEvents();
        m_sinceEvents.restart();
    }
    // Esc in the main window stops the search as it stops a read.
    return m_dialog && !m_dialog->cancelled() && m_state.SearchFlag != 0;
}

void Suche::run(const QString& typed) {
    SearchDialog& dialog = *m_dialog;
    m_words = typed;
    m_hits.clear();
    m_count = 0;
    dialog.clearHits();
    const search::Query query(typed);
    const auto say = [&](const QString& text) {
        m_status = text;
        dialog.setStatus(text);
    };
    if (query.isEmpty()) {
        say(QStringLiteral("Bitte ein Wort eingeben: gefunden werden die Verse, die alle "
                           "Wörter enthalten."));
        return;
    }
    m_fromList = m_state.StartTipp == 1 && !m_state.Verse.isEmpty();
    m_searchedFile = m_state.Buch;
    const VerseKind kind = verseKindOf(m_state.Buch);
    if (!m_fromList && kind == VerseKind::None) {
        say(QStringLiteral("Keine Versdatei geladen."));
        return;
    }

    dialog.setSearching(true);
    say(QStringLiteral("Suche...  [Esc = Abbrechen]"));
    m_view.setBusy(true);
    m_commands.beginRead();
    const qint16 searchBefore = m_state.SearchFlag;
    m_state.SearchFlag = -1;
    m_sinceEvents.invalidate();
    SearchHooks hooks;
    hooks.onHit = [&](const SearchHit& hit) {
        if (m_count++ < ListedHits) {
            m_hits.push_back(hit);
            dialog.addHit(listedLine(hit.text));
        }
        return true;
    };
    // Past the listed hits a large file's hits are only counted: none is decoded.
    hooks.textWanted = [&] { return m_count < ListedHits; };
    hooks.stillWanted = [&](qint64) { return stillWanted(); };
    const SearchEnd end = m_fromList ? searchList(m_state.Verse, kind, query, hooks)
                                     : searchFile(m_state.Buch, kind, query, m_indexes, hooks);
    m_state.SearchFlag = searchBefore;
    m_commands.endRead();
    m_view.setBusy(false);
    // The dialog may have been closed meanwhile; it is kept, only hidden.
    dialog.setSearching(false);

    QString found = hitCount(m_count);
    if (m_count > ListedHits)
        found += QStringLiteral(" (die ersten %1 in der Liste)").arg(ListedHits);
    switch (end) {
    case SearchEnd::Done:
        say(m_count == 0 ? QStringLiteral("Kein Vers enthält alle Wörter.") : found);
        break;
    case SearchEnd::Stopped:
        say(QStringLiteral("Abgebrochen: ") + found + QStringLiteral(" bis hier"));
        break;
    case SearchEnd::Unreadable:
        say(QStringLiteral("Die Datei kann nicht gelesen werden."));
        break;
    case SearchEnd::Vanished:
        say(QStringLiteral("Die Datei wurde während der Suche entfernt oder gekürzt: ") + found +
            QStringLiteral(" bis hier"));
        break;
    }
}

void Suche::show(int row) {
    if (row < 0 || row >= static_cast<int>(m_hits.size())) return;
    // A hit of another file, or of a list read again since, is not shown in its place.
    if (m_searchedFile != m_state.Buch) {
        m_status = QStringLiteral("Die Datei wurde inzwischen gewechselt.");
        if (m_dialog) m_dialog->setStatus(m_status);
        return;
    }
    const SearchHit& hit = m_hits[static_cast<size_t>(row)];
    m_state.TagesversAufSchirm = false;
    if (m_fromList && m_state.StartTipp == 1 && m_state.Verse.contains(hit.number) &&
        m_state.Verse.at(hit.number) == hit.entry) {
        m_state.Versindex = static_cast<qint32>(hit.number);
        m_display.DisplayCurrentTip();
        m_view.setPanel2(QString::number(m_state.Versindex) + QLatin1Char('/') +
                         QString::number(m_state.Verse.count()));
        return;
    }
    // QuickTipp: the hit becomes the one verse read, as a draw would have made it.
    m_state.Verse.clear();
    m_state.Verse.append(hit.entry);
    m_state.Versindex = 1;
    m_display.DisplayCurrentTip();
}
