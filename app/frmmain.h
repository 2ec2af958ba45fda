// The main window: every control, the value set, and the five commands.
#pragma once

#include "plot/canvas.h"
#include "sorting/commands.h"
#include "toolkit/button.h"
#include "toolkit/control.h"
#include "toolkit/eventpump.h"
#include "toolkit/form.h"
#include "toolkit/line.h"
#include "toolkit/random.h"
#include "toolkit/surface.h"
#include "toolkit/tickcounter.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <cstdint>
#include <memory>
#include <vector>

class frmMain final : public toolkit::Form
{
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    void doCenterForm();
    void doDisBut();
    void doEnBut();

    // The value set; empty until the first build.
    const std::vector<std::int16_t>& values() const { return arrValues; }
    // True while a command runs, from its first step to its last.
    bool commandRunning() const { return m_running; }
    // The twip geometry that the display fitting moves.
    const toolkit::Placement& displayPlacement() const { return picDisplay; }
    const toolkit::Placement& framePlacement() const { return fraConf; }

protected:
    void onLoad() override;
    void onFrameChanged() override;

private:
    void createControls();
    void createSeparator(QWidget* frame);
    void setTabOrder();
    void connectCommands();

    template <class Body> void runCommand(Body body);
    void btnBuildArray_Click();
    void runSort(const sorting::SortCommand& command);
    void fitDisplay(std::int16_t N);
    void listValues(std::int16_t upper);

    toolkit::Control<toolkit::Surface> picDisplay;
    toolkit::Control<QGroupBox> fraConf;
    toolkit::Control<QLineEdit> edtAnzahl;
    toolkit::Control<QLabel> lblAnzahl;
    toolkit::Control<toolkit::Button> btnBuildArray;
    toolkit::Line* Line1 = nullptr;
    toolkit::Line* Line2 = nullptr;
    toolkit::Control<toolkit::Button> btnAuswahl;
    toolkit::Control<toolkit::Button> btnAustausch;
    toolkit::Control<toolkit::Button> btnShellSort;
    toolkit::Control<toolkit::Button> btnQuickSort;
    toolkit::Control<QListWidget> lstValues;

    std::vector<std::int16_t> arrValues;

    toolkit::SystemTickCounter m_ticks;
    toolkit::QtEventPump m_pump { *this };
    toolkit::Random m_random;
    std::unique_ptr<plot::Canvas> m_canvas;
    bool m_running = false;
    bool m_framed = false; // the window manager's first frame has been seen
};
