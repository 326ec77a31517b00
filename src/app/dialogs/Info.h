#pragma once
// The information dialog Info: product and version, the program's path, the three
// remembered verse files with size and date, and the hint at a waiting supplement.
// Its picture strip and end button show the main window's current design; a click
// on the strip or on the icon switches the design of the whole program. It is shown
// without blocking; closing it unloads it.
#include <QDialog>
#include <QMap>
#include <QString>

#include "app/FrmTipView.h"
#include "app/Options.h"
#include "platform/Services.h"

class CommandQueue;
class ImageControl;
class MenuState;
class QLabel;
class RichTextView;

class Info : public QDialog {
    Q_OBJECT
  public:
    // The controls a user (or the driver) can click.
    static bool isClickable(const QString& controlName);

    Info(Options& options, IFrmTipView& main, MenuState& menus, CommandQueue& commands,
         const Paths& paths, QWidget* parent);

    // A click on Image2, Image1 or cmdOK, as a user's; false for another name.
    bool click(const QString& controlName);
    // The text as the text view holds it (paragraphs joined by CR LF).
    QString text() const;
    // The picture numbers of the design images.
    QMap<QString, int> pictures() const;

    void Image2_Click();
    void Image1_Click();
    void cmdOK_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Load();
    void takeOverPictures();
    QString buildText() const;

    Options& m_options;
    IFrmTipView& m_main;
    MenuState& m_menus;
    CommandQueue& m_commands;
    const Paths& m_paths;

    RichTextView* m_text1 = nullptr;
    ImageControl* m_image1 = nullptr;
    QLabel* m_image2 = nullptr;
    ImageControl* m_cmdOK = nullptr;
    ImageControl* m_cmdOKA = nullptr;
};
