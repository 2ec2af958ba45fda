// The main window's layout, placement, button gating and commands.
#include "app/frmmain.h"

#include "app/centring.h"
#include "app/focusreturn.h"
#include "app/normalstate.h"
#include "app/windowfitting.h"
#include "toolkit/messagebox.h"
#include "toolkit/syscolours.h"
#include "toolkit/twips.h"
#include "valueset/builder.h"
#include "valueset/countreader.h"

#include <QIcon>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

using toolkit::SysColour;
using toolkit::sysColour;

namespace {
constexpr float designClientWidth = 6540;
constexpr float designClientHeight = 2595;
constexpr float frameHeight = 2535;
// The sort buttons stand one below the other, in the order of the command table.
constexpr float sortButtonTop = 1080;
constexpr float sortButtonStep = 360;
constexpr float sortButtonHeight = 255;

constexpr float sortButtonTopOf(std::size_t row)
{
    return sortButtonTop + sortButtonStep * static_cast<float>(row);
}

static_assert(sortButtonTopOf(sorting::sortCommands.size() - 1) + sortButtonHeight <= frameHeight,
    "the last sort button runs into the bottom of fraConf: the frame needs room for another row");

// Where the focus goes when the focused button is disabled depends on this order.
constexpr auto disablingOrder = std::to_array<std::string_view>(
    { "btnAustausch", "btnAuswahl", "btnBuildArray", "btnQuickSort", "btnShellSort" });
static_assert(disablingOrder.size() == sorting::commandButtonCount
        && sorting::namesEachCommandOnce(disablingOrder),
    "the disabling order must name the build button and every sort button once, and no other");

// The tab order: the command buttons, the surface, count field and list among them.
constexpr auto tabOrder = std::to_array<std::string_view>({ "picDisplay", "edtAnzahl",
    "btnBuildArray", "btnShellSort", "btnAuswahl", "btnAustausch", "lstValues", "btnQuickSort" });
static_assert(sorting::namesEachCommandOnce(tabOrder),
    "the tab order must name the build button and every sort button once");

// The window's twips are floats; the centring works in Qt's doubles, which hold them exactly.
QSizeF twipSize(float width, float height)
{
    return { static_cast<qreal>(width), static_cast<qreal>(height) };
}

QRectF twipRect(const toolkit::TwipRect& rect)
{
    return { static_cast<qreal>(rect.left), static_cast<qreal>(rect.top),
        static_cast<qreal>(rect.width), static_cast<qreal>(rect.height) };
}

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A control of the window by its name, which every control carries as its object name.
template <class W = QWidget> W* child(const QWidget& window, std::string_view name)
{
    return window.findChild<W*>(text(name));
}

void setBackground(QWidget* widget, QPalette::ColorRole role, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
} // namespace

frmMain::frmMain(QWidget* parent)
    : toolkit::Form(parent)
{
    createControls();
    setTabOrder();
    connectCommands();
    m_canvas = std::make_unique<plot::Canvas>(*picDisplay.widget(), m_ticks, m_pump);
}

frmMain::~frmMain() = default;

void frmMain::createControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Sorierung von Arrays bildlich dargestellt"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/sortbild-32.png")));
    setBackground(this, QPalette::Window, sysColour(SysColour::ActiveBorder));
    setClientSize(designClientWidth, designClientHeight);

    picDisplay.create(this, { 50, 120, 2415, 2415 }, sysColour(SysColour::WindowFrame));
    QWidget* frame
        = fraConf.create(this, { 2520, 0, 3975, frameHeight }, QStringLiteral("Sortierung "));
    edtAnzahl.create(frame, { 120, 240, 495, 285 }, QStringLiteral("159"));
    lblAnzahl.create(frame, { 720, 240, 1215, 255 }, QStringLiteral("Anzahl (10-650)"));
    btnBuildArray.create(frame, { 120, 600, 2415, 255 }, QStringLiteral("Build Array"));
    createSeparator(frame);
    createSortButtons(frame);
    lstValues.create(frame, { 2640, 240, 1215, 2175 });

    setBackground(edtAnzahl.widget(), QPalette::Base, sysColour(SysColour::ActiveBorder));
    setBackground(lstValues.widget(), QPalette::Base, sysColour(SysColour::ActiveBorder));
    lstValues->setUniformItemSizes(true);
    lstValues->setSelectionMode(QAbstractItemView::SingleSelection);
    lblAnzahl->setBuddy(edtAnzahl.widget());
    picDisplay->setAccessibleName(QStringLiteral("Darstellung"));
    edtAnzahl->setAccessibleName(lblAnzahl->text());
    lstValues->setAccessibleName(QStringLiteral("Werte"));

    picDisplay->setObjectName(QStringLiteral("picDisplay"));
    fraConf->setObjectName(QStringLiteral("fraConf"));
    edtAnzahl->setObjectName(QStringLiteral("edtAnzahl"));
    lblAnzahl->setObjectName(QStringLiteral("lblAnzahl"));
    btnBuildArray->setObjectName(text(sorting::buildButton));
    lstValues->setObjectName(QStringLiteral("lstValues"));
}

// An engraved rule: the wide light line first, the narrow dark one over it.
void frmMain::createSeparator(QWidget* frame)
{
    Line1 = new toolkit::Line(sysColour(SysColour::WindowBackground), 2, frame);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->placeHorizontal(120, 2520, 960);
    Line2 = new toolkit::Line(sysColour(SysColour::AppWorkspace), 1, frame);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->placeHorizontal(120, 2520, 960);
}

void frmMain::createSortButtons(QWidget* frame)
{
    for (std::size_t row = 0; row < sorting::sortCommands.size(); ++row) {
        const sorting::SortCommand& command = sorting::sortCommands[row];
        m_sortButtons[row].create(
            frame, { 120, sortButtonTopOf(row), 2415, sortButtonHeight }, text(command.caption));
        m_sortButtons[row]->setObjectName(text(command.button));
    }
}

void frmMain::setTabOrder()
{
    fraConf->setFocusPolicy(Qt::NoFocus);
    lblAnzahl->setFocusPolicy(Qt::NoFocus);
    for (std::size_t i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(child(*this, tabOrder[i]), child(*this, tabOrder[i + 1]));
}

void frmMain::connectCommands()
{
    connect(btnBuildArray.widget(), &QPushButton::clicked, this,
        [this] { runCommand([this] { btnBuildArray_Click(); }); });
    for (std::size_t row = 0; row < sorting::sortCommands.size(); ++row) {
        const sorting::SortCommand& command = sorting::sortCommands[row];
        connect(sortButton(row), &QPushButton::clicked, this,
            [this, &command] { runCommand([this, &command] { runSort(command); }); });
    }
}

void frmMain::onLoad() { doCenterForm(); }

// Load placed the window with the frame foretold, if any; the first frame seen on it completes
// that where it differs, and a later one leaves the window where the user may have moved it.
void frmMain::onFrameChanged(bool first)
{
    if (first && !m_running)
        doCenterForm();
}

void frmMain::doCenterForm()
{
    app::ScreenArea screen { twipRect(toolkit::screenRectTwips()),
        twipRect(toolkit::availableRectTwips()), twipRect(toolkit::desktopRectTwips()), {} };
    for (const toolkit::TwipRect& area : toolkit::neighbourAreasTwips())
        screen.neighbours.push_back(twipRect(area));
    const QPointF position = app::centredPosition(
        screen, twipSize(outerWidth(), outerHeight()), qreal(frameTopTwips()));
    setOuterLeft(static_cast<float>(position.x()));
    setOuterTop(static_cast<float>(position.y()));
}

// The last size and the re-centring go out as one change, painted; once answered, the window is
// placed again where KWin or Mutter, moving a growing window themselves, left it elsewhere.
void frmMain::landCentred()
{
    doCenterForm();
    landGeometry();
    awaitAnswer();
    doCenterForm();
    landGeometry();
}

std::array<QPushButton*, sorting::commandButtonCount> frmMain::commandButtons() const
{
    std::array<QPushButton*, sorting::commandButtonCount> buttons {};
    std::transform(disablingOrder.begin(), disablingOrder.end(), buttons.begin(),
        [this](std::string_view name) { return child<QPushButton>(*this, name); });
    return buttons;
}

void frmMain::doDisBut()
{
    for (QPushButton* button : commandButtons())
        button->setEnabled(false);
}

void frmMain::doEnBut()
{
    for (QPushButton* button : commandButtons())
        button->setEnabled(true);
}

// Closing the window during a command makes the pump throw: it ends where it stands and we quit.
template <class Body> void frmMain::runCommand(Body body)
{
    if (m_running)
        return;
    m_running = true;
    app::FocusReturn focus(this);
    try {
        body();
        // Whatever the command wrote last is on the screen by the time it returns.
        landGeometry();
        focus.restore();
    } catch (const toolkit::CommandAborted&) { }
    m_running = false;
}

void frmMain::btnBuildArray_Click()
{
    doDisBut();
    const auto N = valueset::readCount(edtAnzahl->text(), locale());
    if (!valueset::countAllowed(N)) {
        toolkit::showMessage(this, QStringLiteral("Es sind nur Werte zwischen 10 und 650 erlaubt"),
            QStringLiteral("Warnung"));
        // The user corrects the count next: its text selected, the focus kept on reactivation.
        edtAnzahl->setFocus(Qt::OtherFocusReason);
        edtAnzahl->selectAll();
        doEnBut();
        return;
    }
    fitDisplay(*N);
    landCentred();
    lstValues->clear();
    arrValues = valueset::buildValues(*N, m_random);
    // Slots 0 to N - 1: slot N holds the 0 every set carries, listed only after a sort.
    listValues(static_cast<std::int16_t>(*N - 1));
    m_canvas->doPaintValues(arrValues);
    doEnBut();
}

void frmMain::fitDisplay(std::int16_t N)
{
    app::returnToNormalState(*this, m_pump);
    app::WindowFitting geometry(
        *this, picDisplay, *picDisplay.widget(), fraConf, m_pump, [this] { doCenterForm(); });
    valueset::fitDisplay(geometry, N);
    // A state granted after the fitting's last turn would hold its last size off the screen.
    app::returnToNormalState(*this, m_pump);
}

// A sort before the first build has no slots to sort: the command ends at once.
void frmMain::runSort(const sorting::SortCommand& command)
{
    doDisBut();
    if (!arrValues.empty()) {
        arrValues = command.procedure(arrValues, *m_canvas);
        lstValues->clear();
        // Every slot, slot N included: N + 1 lines where the build showed N.
        listValues(static_cast<std::int16_t>(static_cast<int>(arrValues.size()) - 1));
    }
    doEnBut();
}

void frmMain::listValues(std::int16_t upper)
{
    QStringList lines;
    lines.reserve(upper + 1);
    for (std::int16_t i = 0; i <= upper; ++i)
        lines.append(QString::number(arrValues[static_cast<std::size_t>(i)]));
    lstValues->addItems(lines);
}
