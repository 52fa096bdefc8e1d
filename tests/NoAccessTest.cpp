// An interface the user may not open, through the real Linux backend over a model of the kernel
// driver whose nodes refuse the user: the connect keeps its message and says why in its details,
// names the udev rule and the README's section, and logs the cause. (tk570 is tried on a real
// node without access in CommandLineTest.)

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "DriverModel.h"
#include "hardware/LinuxIowKit.h"

namespace {

// One IO-Warrior24 with its two nodes, which refuse the user.
struct Driver {
    Driver() {
        model.addChip("00001A2B", 0x1501);
        model.addNode("00001A2B", 0);
        model.addNode("00001A2B", 1);
        model.denyAccess("00001A2B");
    }
    VirtualClock clock;
    DriverModel model{clock};
};

TEST(NoAccess, TheConnectKeepsItsMessageAndSaysWhyWithTheUdevRuleAndLogsTheCause) {
    Driver driver;
    LinuxIowKit kit(driver.model);
    CoreFixture f;  // its user, log and texts; the interface is the Linux one
    GatewaySession session(kit, driver.clock, f.user, f.log, f.texts, Language::GermanId);
    EXPECT_EQ(ConnectionFlow(session).connectGateway(), ConnectionFlow::Connect::NoInterface);
    ASSERT_EQ(f.user.messageTextIds(), (TextIds{{TextId::NoConnection}}));
    EXPECT_EQ(f.user.messages[0].text, QStringLiteral("Es konnte keine Verbindung aufgebaut werden."));
    const QString details = f.user.messages[0].details;
    EXPECT_EQ(details.section(u'\n', 0, 1),
              QStringLiteral("Ursache: USB-Interface: Zugriff verweigert.\n"
                             "Das System meldet: /dev/usb/iowarrior0: Permission denied"));
    EXPECT_TRUE(details.contains(QStringLiteral("udev-Regel 60-tk570-iowarrior.rules")))
        << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("README, Abschnitt „Real hardware“")))
        << details.toStdString();
    ASSERT_EQ(f.logLines().size(), 1u);
    const QStringList entry = f.logLines()[0];
    EXPECT_EQ(entry.mid(1, 2), (QStringList{"Fehler", "Kein USB-Interface gefunden"}));
    EXPECT_TRUE(
        entry.value(3).startsWith(QStringLiteral("Ursache: USB-Interface: Zugriff verweigert. Das System "
                                                 "meldet: /dev/usb/iowarrior0: Permission denied")))
        << entry.value(3).toStdString();
}

}  // namespace
