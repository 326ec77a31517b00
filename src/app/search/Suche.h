#pragma once
// "Suchen...": a dialog with a field for the words and the list of the verses that
// hold them all, filled while the search goes on. The search runs in slices on the
// window's thread: between pieces of the file pending events run, so the window and
// the dialog answer, and Esc (in the dialog or the window) stops it. Choosing a hit
// shows it in the main window with its formatting; in full-list mode the navigation
// goes on from it.
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "app/CommandQueue.h"
#include "app/FrmTipView.h"
#include "app/Session.h"
#include "app/search/FileSearch.h"
#include "platform/Services.h"
#include "platform/VerseIndexStore.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class VerseDisplay;

class SearchDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SearchDialog(QWidget* parent);

    QString words() const;
    void setWords(const QString& words);
    QStringList hits() const;
    QString status() const;
    bool searching() const { return m_searching; }

    // What a user does: start the search (Enter in the field), choose a hit (Enter
    // or a double click in the list), Esc.
    void startSearch();
    void chooseHit(int row);
    void escape();

    // Filled by the search.
    void clearHits();
    void addHit(const QString& text);
    void setStatus(const QString& text);
    void setSearching(bool searching);
    bool cancelled() const { return m_cancelled; }

    std::function<void(const QString& words)> onSearch;
    std::function<void(int row)> onChoose;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QLineEdit* m_words;
    QPushButton* m_start;
    QListWidget* m_hits;
    QLabel* m_status;
    bool m_searching = false;
    bool m_cancelled = false;
};

class Suche {
  public:
    Suche(Session& state, IFrmTipView& view, VerseDisplay& display, CommandQueue& commands,
          const Services& services, QWidget* window);
    ~Suche();

    void mnuSuchen_Click();
    // The dialog while it is open, else nullptr.
    SearchDialog* dialog() const;
    // What the last search was: its words, the hits' texts as listed, its status.
    QString lastWords() const { return m_words; }
    QStringList hitTexts() const;
    QString status() const;
    // Called with the dialog each time it opens (the driver answers it there).
    void setOpenHandler(std::function<void(SearchDialog&)> onOpen) { m_onOpen = std::move(onOpen); }

    // The list shows this many hits; the count goes on beyond.
    static constexpr int ListedHits = 10000;

  private:
    void run(const QString& typed);
    void show(int row);
    bool stillWanted();

    Session& m_state;
    IFrmTipView& m_view;
    VerseDisplay& m_display;
    CommandQueue& m_commands;
    const Services& m_services;
    QWidget* m_window;
    VerseIndexStore m_indexes;
    QPointer<SearchDialog> m_dialog;
    std::function<void(SearchDialog&)> m_onOpen;

    QString m_words;
    QString m_status;
    QString m_searchedFile;
    bool m_fromList = false;
    std::vector<SearchHit> m_hits;
    qint64 m_count = 0;
    QElapsedTimer m_sinceEvents;
};
