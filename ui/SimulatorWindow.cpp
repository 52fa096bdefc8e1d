/*
 * Drives the simulated kit straight from its controls: the window holds no copy of the kit's state
 * and writes each change into kit_. Plugging, type and faults concern interface 0 alone, while
 * latency and the transmitters belong to the whole kit. Check boxes and the type list act at once,
 * but the four fault numbers wait until armFaults copies them. The transmitter table is a view
 * that fillTransmitters rebuilds from the kit's list, so code that changes the list has to call it
 * afterwards.
 */
#include "ui/SimulatorWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "device/WireProtocol.h"
#include "sim/SimulatedIowKit.h"
#include "ui/Pictures.h"

namespace {
// The order of the entries in the type list; each product id also becomes its entry's data.
const std::uint16_t InterfaceTypes[] = {Wire::IoWarrior24, Wire::IoWarrior40, Wire::IoWarrior56};
// In the order of the device switches: the DALI bridge, the EEPROM, the transceiver.
const std::uint8_t DeviceAddresses[3] = {Wire::BridgeAddress, Wire::EepromAddress, Wire::TransceiverAddress};
}  // namespace

SimulatorWindow::SimulatorWindow(SimulatedIowKit& kit, const Texts& texts, QWidget* parent)
    : QWidget(parent, Qt::Window), kit_(kit), texts_(texts) {
    setObjectName(QStringLiteral("simulatorWindow"));
    setWindowTitle(texts_.text(TextId::SimulatorTitle));
    setWindowIcon(picture(QStringLiteral("transmitter")));

    auto* radio = new QGroupBox(texts_.text(TextId::SimulatorTransmitters));
    transmitters_ = new QTableWidget(0, 5);
    transmitters_->setObjectName(QStringLiteral("transmitterTable"));
    transmitters_->setHorizontalHeaderLabels(
        {texts_.text(TextId::SimulatorTransmitterColumn), "A", "B", "C", "D"});
    transmitters_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Here key is the column, 1 to 4, because column 0 holds the name; in fillTransmitters it runs
    // from 0 to 3 and the column is 1 + key.
    for (int key = 1; key <= 4; ++key) {
        transmitters_->horizontalHeader()->setSectionResizeMode(key, QHeaderView::Fixed);
        transmitters_->setColumnWidth(key, 34);
    }
    transmitters_->verticalHeader()->hide();
    transmitters_->setSelectionMode(QAbstractItemView::NoSelection);
    auto* add = new QPushButton(picture(QStringLiteral("add")), texts_.text(TextId::SimulatorNewTransmitter));
    add->setObjectName(QStringLiteral("newTransmitterButton"));
    connect(add, &QPushButton::clicked, this, &SimulatorWindow::addTransmitter);
    auto* radioLayout = new QVBoxLayout(radio);
    radioLayout->addWidget(transmitters_);
    radioLayout->addWidget(add);

    auto* usb = new QGroupBox(texts_.text(TextId::SimulatorInterface));
    plugged_ = new QCheckBox(texts_.text(TextId::SimulatorPluggedIn));
    plugged_->setObjectName(QStringLiteral("pluggedCheckBox"));
    // Set before toggled is connected, so that opening the window neither plugs the interface in
    // nor emits devicesChanged.
    plugged_->setChecked(kit_.interfaceCount() > 0 && kit_.isPlugged(0));
    // The kit changes before the signal goes out, so a receiver that looks at the kit finds the
    // new state. Plugging in locks the type list, unplugging frees it.
    connect(plugged_, &QCheckBox::toggled, this, [this](bool on) {
        on ? kit_.plug(0) : kit_.unplug(0);
        type_->setEnabled(!on);
        Q_EMIT devicesChanged();
    });
    type_ = new QComboBox;
    type_->setObjectName(QStringLiteral("interfaceTypeList"));
    // Filled before currentIndexChanged is connected: the first item added to an empty list
    // becomes current and emits the signal, which would overwrite the interface's product id with
    // the first type.
    for (const std::uint16_t product : InterfaceTypes) {
        type_->addItem(QString::fromLatin1(Wire::productName(product)), product);
        if (kit_.interfaceCount() > 0 && kit_.simInterface(0).productId() == product) {
            type_->setCurrentIndex(type_->count() - 1);
        }
    }
    type_->setEnabled(false);
    type_->setToolTip(texts_.text(TextId::SimulatorTypeFixedWhilePlugged));
    connect(type_, &QComboBox::currentIndexChanged, this, [this] {
        kit_.simInterface(0).setProductId(static_cast<std::uint16_t>(type_->currentData().toUInt()));
    });
    // Off, transfers run as fast as the program's own waits allow.
    auto* latency = new QCheckBox(texts_.text(TextId::SimulatorLatency));
    latency->setObjectName(QStringLiteral("latencyCheckBox"));
    latency->setChecked(kit_.isLatencyOn());
    connect(latency, &QCheckBox::toggled, this, [this](bool on) { kit_.setLatencyOn(on); });
    auto* usbLayout = new QFormLayout(usb);
    usbLayout->addRow(plugged_);
    usbLayout->addRow(texts_.text(TextId::SimulatorType), type_);
    usbLayout->addRow(latency);

    auto* faults = new QGroupBox(texts_.text(TextId::SimulatorFaults));
    auto* faultLayout = new QFormLayout(faults);
    const TextId deviceNames[3] = {TextId::SimulatorBridgeMissing, TextId::SimulatorEepromMissing,
                                   TextId::SimulatorTransceiverMissing};
    const char* objectNames[3] = {"bridgeMissingCheckBox", "eepromMissingCheckBox",
                                  "transceiverMissingCheckBox"};
    // The index d ties four arrays together: text, object name, check box and DeviceAddresses must
    // keep the same order, or a switch would take away another device than it names.
    for (int d = 0; d < 3; ++d) {
        missing_[d] = new QCheckBox(texts_.text(deviceNames[d]));
        missing_[d]->setObjectName(QString::fromLatin1(objectNames[d]));
        connect(missing_[d], &QCheckBox::toggled, this, [this, d](bool on) {
            auto& missing = kit_.simInterface(0).faults().missingDevices;
            // Checked means missing, so checking inserts the address and unchecking erases it. The
            // casts give both branches of the conditional the same type.
            on ? (void)missing.insert(DeviceAddresses[d]) : (void)missing.erase(DeviceAddresses[d]);
        });
        faultLayout->addRow(missing_[d]);
    }
    // Each box starts at 0, its minimum, which the special value text shows as "-"; armFaults
    // still passes it on as 0.
    auto spin = [] {
        auto* box = new QSpinBox;
        box->setRange(0, 100000);
        box->setSpecialValueText(QStringLiteral("-"));
        return box;
    };
    nack_ = spin();
    shortAnswer_ = spin();
    shortWrite_ = spin();
    timeout_ = spin();
    faultLayout->addRow(texts_.text(TextId::SimulatorNackOn), nack_);
    faultLayout->addRow(texts_.text(TextId::SimulatorShortAnswerOn), shortAnswer_);
    faultLayout->addRow(texts_.text(TextId::SimulatorShortRequestOn), shortWrite_);
    faultLayout->addRow(texts_.text(TextId::SimulatorTimeoutOn), timeout_);
    auto* arm = new QPushButton(texts_.text(TextId::SimulatorArmFaults));
    connect(arm, &QPushButton::clicked, this, &SimulatorWindow::armFaults);
    faultLayout->addRow(arm);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(radio, 1);
    layout->addWidget(usb);
    layout->addWidget(faults);
    // The kit may already hold transmitters, and they need their rows from the start.
    fillTransmitters();
    resize(360, 620);
}

// The new id is one above the highest in the list, and at least 0x00A10001: an empty list gives
// 0x00A10001, while ids 0x00A10001 and 0x00A10005 give 0x00A10006. The number in the name is the
// list's new length, so the third transmitter gets a 3 whatever its id.
void SimulatorWindow::addTransmitter() {
    auto& transmitters = kit_.transmitters();
    std::uint32_t id = 0x00A10001;
    for (const SimTransmitter& t : transmitters) {
        id = std::max(id, t.id + 1);
    }
    transmitters.push_back(
        {id, texts_.text(TextId::SimulatorTransmitterName).arg(transmitters.size() + 1).toStdString()});
    fillTransmitters();
}

// Can run again at any time: setItem and setCellWidget replace what a cell held before, and the
// table deletes the old item or button.
void SimulatorWindow::fillTransmitters() {
    const auto& transmitters = kit_.transmitters();
    transmitters_->setRowCount(static_cast<int>(transmitters.size()));
    for (int row = 0; row < static_cast<int>(transmitters.size()); ++row) {
        const SimTransmitter& t = transmitters[static_cast<std::size_t>(row)];
        // Only the bracketed id is put in upper case, the label keeps its own: id 0x00A10001 is
        // appended as " (00A10001)".
        transmitters_->setItem(
            row, 0,
            new QTableWidgetItem(QString::fromStdString(t.label) +
                                 QStringLiteral(" (%1)").arg(t.id, 8, 16, QChar(u'0')).toUpper()));
        for (int key = 0; key < 4; ++key) {
            auto* button = new QPushButton(QString(QChar(u'A' + key)));
            button->setObjectName(QStringLiteral("pressRow%1Key%2").arg(row).arg(key));
            // The button keeps a copy of the id, not the reference t, which may no longer be valid
            // once addTransmitter has appended to the list.
            const std::uint32_t id = t.id;
            connect(button, &QPushButton::clicked, this, [this, id, key] { kit_.pressKey(id, key); });
            transmitters_->setCellWidget(row, 1 + key, button);
        }
    }
}

// Copies all four numbers at once, so a box left at "-" overwrites the number armed earlier with
// 0. The missing devices are not touched; their check boxes have already set them.
void SimulatorWindow::armFaults() {
    SimFaults& faults = kit_.simInterface(0).faults();
    faults.nackTransaction = nack_->value();
    faults.shortAnswer = shortAnswer_->value();
    faults.shortWrite = shortWrite_->value();
    faults.readTimeout = timeout_->value();
}
