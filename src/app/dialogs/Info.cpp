// The information dialog: its controls at their places, the text built piece by
// piece, and the design switch that changes both windows.
#include "app/dialogs/Info.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QVersionNumber>

#include "app/CommandQueue.h"
#include "app/DarkSurface.h"
#include "app/ImageControl.h"
#include "app/MenuState.h"
#include "app/SvgPictures.h"
#include "platform/FileServices.h"
#include "platform/RichTextView.h"
#include "text/LayoutMath.h"
#include "text/dialogs/InfoText.h"

#ifndef PROJECT_VERSION
#error "PROJECT_VERSION comes from the project's version in CMake"
#endif

namespace {
const QString ProductName = QStringLiteral("Tavelin");
const QString CompanyName = QStringLiteral("Tavelin");
const QString NotFound = QStringLiteral(" Nicht gefunden!");
const QString IconPath = QStringLiteral(":/icons/tavelin.svg");

// Bounds in twips, as designed.
constexpr Rect InfoBounds{1575, 1380, 10215, 6540};
// The fields are left, top, width and height in twips; toPixels converts them. Text1's right edge
// 2655 + 7485 = 10140 and Image1's bottom 135 + 6330 = 6465 set the size the dialog needs.
constexpr Rect Text1Bounds{2655, 180, 7485, 6270};
// cmdOKA and cmdOK differ only in their top (5130 against 5265); Form_Load moves cmdOK onto
// cmdOKA's position, so both share one place.
constexpr Rect CmdOKABounds{900, 5130, 600, 600};
constexpr Rect CmdOKBounds{900, 5265, 600, 600};
constexpr Rect Image2Bounds{945, 540, 480, 480};
constexpr Rect Image1Bounds{90, 135, 2235, 6330};

QCursor iconCursor() {
    // A 32-pixel cursor drawn from the program icon at the application's pixel ratio, with its hot
    // spot at the centre (16, 16).
    return QCursor(svgPixmap(IconPath, QSize(32, 32), qApp->devicePixelRatio()), 16, 16);
}
} // namespace

namespace {
// The controls a user clicks and what each does; the rest image cmdOKA lies over the end
// button and is that button to the user.
struct Click {
    // The name as passed to click(), compared with QString equality.
    QLatin1String control;
    void (Info::*handler)();
};
// cmdOKA has no entry of its own: its clicked signal calls click with "cmdOK".
const Click Clicks[] = {{QLatin1String("Image2"), &Info::Image2_Click},
                        {QLatin1String("Image1"), &Info::Image1_Click},
                        {QLatin1String("cmdOK"), &Info::cmdOK_Click}};

// Linear search over the three entries; an unknown name yields nullptr, which click() and
// isClickable treat as not clickable.
const Click* clickOf(const QString& name) {
    for (const Click& click : Clicks)
        if (name == click.control) return &click;
    return nullptr;
}
} // namespace

bool Info::isClickable(const QString& name) {
    return clickOf(name) != nullptr;
}

Info::Info(Options& options, IFrmTipView& main, MenuState& menus, CommandQueue& commands,
           const Paths& paths, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_options(options), m_main(main), m_menus(menus), m_commands(commands), m_paths(paths) {
    setObjectName(QStringLiteral("Info"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowIcon(svgIcon(IconPath));
    // Non-modal, so the main window stays usable while Info is open.
    setModal(false);
    const QRect outer = toPixels(InfoBounds);
    move(outer.topLeft());
    // The controls reach to 6465 twips down and 10140 across: the client area holds them.
    setFixedSize(outer.size());

    // Back to front: the picture strip, the icon, the end button under the pointer,
    // and its rest image on top.
    m_image1 = new ImageControl(QStringLiteral("Image1"), true, this);
    m_image1->setGeometry(toPixels(Image1Bounds));
    m_image1->setToolTip(QStringLiteral("Design"));
    m_image1->setCursor(iconCursor());

    m_image2 = new QLabel(this);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setGeometry(toPixels(Image2Bounds));
    m_image2->setPixmap(svgPixmap(IconPath, toPixels(Image2Bounds).size(), devicePixelRatioF()));
    m_image2->setToolTip(QStringLiteral("Designwechsel"));
    m_image2->setCursor(iconCursor());
    // A QLabel has no clicked signal; eventFilter turns its mouse release into click("Image2").
    m_image2->installEventFilter(this);

    m_cmdOK = new ImageControl(QStringLiteral("cmdOK"), false, this);
    m_cmdOK->setGeometry(toPixels(CmdOKBounds));
    m_cmdOK->setToolTip(QStringLiteral("Ende"));
    m_cmdOK->setCursor(Qt::PointingHandCursor);

    m_cmdOKA = new ImageControl(QStringLiteral("cmdOKA"), false, this);
    m_cmdOKA->setGeometry(toPixels(CmdOKABounds));

    m_text1 = new RichTextView(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(toPixels(Text1Bounds));
    m_text1->setReadOnly(true);

    connect(m_image1, &ImageControl::clicked, this, [this] { click(QStringLiteral("Image1")); });
    connect(m_cmdOK, &ImageControl::clicked, this, [this] { click(QStringLiteral("cmdOK")); });
    connect(m_cmdOKA, &ImageControl::clicked, this, [this] { click(QStringLiteral("cmdOK")); });
    // The pointer over Image1 brings back the rest image, and the pointer over the rest image
    // uncovers the end button beneath it.
    connect(m_image1, &ImageControl::hovered, this, [this] {
        m_cmdOKA->show();
        m_cmdOK->hide();
    });
    connect(m_cmdOKA, &ImageControl::hovered, this, [this] {
        m_cmdOKA->hide();
        m_cmdOK->show();
    });

    // Runs last, because it uses all the controls created above.
    Form_Load();
}

void Info::Form_Load() {
    m_cmdOK->move(m_cmdOKA->pos());
    takeOverPictures();
    m_text1->setText(buildText());
}

void Info::takeOverPictures() {
    // The dark design's surface too; the light designs keep the desktop's colours.
    setPalette(m_main.darkSurface() ? DarkSurface::palette() : QPalette());
    m_image1->loadPicture(m_main.picture(Control::Image1));
    m_cmdOKA->loadPicture(m_main.picture(Control::cmdOKA));
    m_cmdOK->loadPicture(m_main.picture(Control::cmdOK));
}

QString Info::buildText() const {
    const QString folder = m_paths.programFolder;
    // A missing file yields nullopt so that infoFileLine can say so; an existing one gives its
    // size and modification time.
    const InfoFileLookup lookup = [](const QString& path) -> std::optional<InfoFileFacts> {
        if (!Files::fileExists(path)) return std::nullopt;
        const QFileInfo file(path);
        return InfoFileFacts{file.size(), file.lastModified()};
    };
    // Parts missing from PROJECT_VERSION read as 0 in the version numbers below.
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(PROJECT_VERSION));
    InfoFacts facts;
    facts.productName = ProductName;
    facts.major = version.majorVersion();
    facts.minor = version.minorVersion();
    facts.revision = version.microVersion();
    facts.executablePath = m_paths.executablePath;
    facts.companyName = CompanyName;
    const QString separator = QLocale().groupSeparator();
    // The first character of the locale's group separator, or '.' when the locale gives none.
    const QChar group = separator.isEmpty() ? QChar(u'.') : separator.front();
    for (int kind = 1; kind <= 3; ++kind)
        facts.fileLines << infoFileLine(kind, m_options.read(Setting::Datei(kind), NotFound),
                                        folder, lookup, group);
    facts.supplementArchive = Files::firstMatch(folder, QStringLiteral("*beilage*entpacken*.exe"));
    return infoText(facts);
}

bool Info::click(const QString& name) {
    const Click* click = clickOf(name);
    if (!click) return false;
    // Like every click, it waits while a file is read; the dialog may be gone by then.
    const QPointer<Info> self(this);
    m_commands.run([self, handler = click->handler] {
        if (self) (self->*handler)();
    });
    // True means the name was known and the handler was queued, not that it has already run.
    return true;
}

void Info::Image2_Click() {
    // Grey becomes yellow, anything else grey; the main window applies it.
    m_options.write(Setting::Design, m_options.read(Setting::Design) == 1 ? QStringLiteral("2")
                                                                          : QStringLiteral("1"));
    m_menus.Menüchecken();
    // The pictures are copied from the main window only after Menüchecken has run.
    takeOverPictures();
}

void Info::Image1_Click() {
    // Image1 switches the design just like Image2.
    Image2_Click();
}

void Info::cmdOK_Click() {
    close();
}

QString Info::text() const {
    return m_text1->text();
}

// Each displayed picture's number, keyed by its control's name.
QMap<QString, int> Info::pictures() const {
    return {{QStringLiteral("Image1"), m_image1->pictureNumber()},
            {QStringLiteral("cmdOKA"), m_cmdOKA->pictureNumber()},
            {QStringLiteral("cmdOK"), m_cmdOK->pictureNumber()}};
}

bool Info::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_image2 && event->type() == QEvent::MouseButtonRelease) {
        click(QStringLiteral("Image2"));
        // Returning true consumes the release, so the label does not handle it further.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
