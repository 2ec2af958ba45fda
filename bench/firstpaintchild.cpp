// The child whose start the bench times: it starts exactly as the program does and prints the
// monotonic clock at the surface's first paint, so the program itself needs no hook for it.
#include "app/frmmain.h"
#include "app/startup.h"
#include "bench/firstpaintreport.h"

int main(int argc, char** argv)
{
    bench::FirstPaintReport report;
    return app::runProgram(argc, argv, [&report](frmMain& form) {
        form.findChild<QWidget*>(QStringLiteral("picDisplay"))->installEventFilter(&report);
    });
}
