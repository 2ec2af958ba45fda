// The main window: every control, the value set, and the five commands.
#pragma once

#include "plot/canvas.h"
#include "sorting/commands.h"
#include "toolkit/button.h"
#include "toolkit/control.h"
#include "toolkit/eventpump.h"
#include "toolkit/form.h"
#include "toolkit/line.h"
#include "toolkit/surface.h"
#include "toolkit/tickcounter.h"
#include "valueset/random.h"
#include "valueset/values.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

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
    const valueset::Values& values() const { return arrValues; }
    // True while a command runs, from its first step to its last.
    bool commandRunning() const { return m_running; }
    // The twip geometry that the display fitting moves.
    const toolkit::Placement& displayPlacement() const { return picDisplay; }
    const toolkit::Placement& framePlacement() const { return fraConf; }

protected:
    void onLoad() override;
    void onFrameChanged(bool first) override;

private:
    void createControls();
    void landCentred();
    void createSeparator(QWidget* frame);
    void createSortButtons(QWidget* frame);
    toolkit::Button* sortButton(std::size_t row) const { return m_sortButtons[row].widget(); }
    std::array<QPushButton*, sorting::commandButtonCount> commandButtons() const;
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
    // btnAuswahl, btnAustausch, btnShellSort, btnQuickSort: button k runs row k of the table.
    std::array<toolkit::Control<toolkit::Button>, sorting::sortCommands.size()> m_sortButtons;
    toolkit::Control<QListWidget> lstValues;

    valueset::Values arrValues;

    toolkit::SystemTickCounter m_ticks;
    toolkit::QtEventPump m_pump { *this };
    valueset::Random m_random;
    std::unique_ptr<plot::Canvas> m_canvas;
    bool m_running = false;
};
