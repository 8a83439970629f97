#include "support/Startup.h"

#include "platform/core/SingleInstance.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modFrmCtrl.h"
#include "support/DialogLook.h"
#include "support/FrmMain.h"
#include "support/InstallFacts.h"
#include "support/InstanceBeacon.h"

#include <QApplication>
#include <QFont>
#include <QPointer>

namespace support {
namespace {

const QString kName = QStringLiteral("Tessaly");

} // namespace

void SetUpKoreanLook()
{
    // Qt's own texts in Korean come with the program-wide look
    // (platform::SetUpKoreanLook), which every start sets up before this.
    for (const char* family : {"굴림", "굴림체", "돋움", "돋움체"})
        QFont::insertSubstitutions(QString::fromUtf8(family), {QStringLiteral("NanumGothic"), QStringLiteral("Gulim")});
    // Every line edit lays out its empty text in the application font before
    // it takes its window's font.
    QApplication::setFont(WithInstalledFamilyFirst(QApplication::font()));
}

int Main(const StartupObserver& observer)
{
    QApplication::setApplicationName(kName);
    platform::SingleInstance instance(kName);
    if (!instance.tryAcquire()) {
        // The first instance shows its window; this one ends whether it answered or not.
        ActivatePrevInstance(kName);
        return 0;
    }
    InstanceBeacon beacon(kName);
    beacon.listen();

    SetUpKoreanLook();
    const InstallFacts facts = ReadInstallFacts();
    // Boxes that name no title carry the main program's settings name.
    shell::g_sAppTitle = facts.regiProgram;

    QPointer<FrmMain> window = new FrmMain(facts);
    QObject::connect(&beacon, &InstanceBeacon::activationRequested, window, [window] {
        // A dialog open over the window takes the front with it.
        QWidget* front = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window.data();
        shell::FormFocus(window);
        if (front != window)
            shell::FormFocus(front);
    });
    window->show();
    if (observer)
        observer(window);
    return QApplication::exec();
}

} // namespace support
