#pragma once
// The main window's status bar StatusBar1.
#include <QElapsedTimer>
#include <QLabel>
#include <QString>
#include <QWidget>

// Status bar with its two text panels; panel 1 carries the current file as tool tip.
class StatusBar1 : public QWidget {
    Q_OBJECT
  public:
    explicit StatusBar1(QWidget* parent);
    QString panel1() const { return m_panel1; }
    QString panel1Tip() const { return m_panel1Tip; }
    QString panel2() const { return m_count >= 0 ? QString::number(m_count) : m_panel2; }
    void setPanel1(const QString& text);
    void setPanel1Tip(const QString& text);
    void setPanel2(const QString& text);

    // A read counts its entries in panel 2 at every step. Laying the count out and
    // painting it each time the read lets events run costs more than the read itself,
    // and nobody reads more than a few changes a second: the count is kept at once
    // (panel2() gives it), and reaches the label only through showCount, at most every
    // CountInterval, or with the next setPanel2, which a read ends with.
    static constexpr qint64 CountIntervalMs = 33;
    void setCount(qsizetype count) { m_count = count; }
    void showCount();

  private:
    QLabel* m_label1;
    QLabel* m_label2;
    QString m_panel1, m_panel1Tip, m_panel2;
    qsizetype m_count = -1; // panel 2 holds this count rather than m_panel2; -1 for none
    QElapsedTimer m_countShown;
};
