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

#include "sim/SimulatedIowKit.h"
#include "ui/Pictures.h"

namespace {
const std::pair<const char*, std::uint16_t> InterfaceTypes[] = {
    {"IO-Warrior24", 0x1501}, {"IO-Warrior40", 0x1500}, {"IO-Warrior56", 0x1503}};
const std::uint8_t DeviceAddresses[3] = {0x40, 0xA0, 0xC4};
}  // namespace

QString SimulatorWindow::tr2(const char* german, const char* english) const {
    return QString::fromUtf8(german_ ? german : english);
}

SimulatorWindow::SimulatorWindow(SimulatedIowKit& kit, bool german, QWidget* parent)
    : QWidget(parent, Qt::Window), kit_(kit), german_(german) {
    setObjectName(QStringLiteral("simulator"));
    setWindowTitle(tr2("TK570 Simulator", "TK570 simulator"));
    setWindowIcon(picture(QStringLiteral("transmitter")));

    auto* radio = new QGroupBox(tr2("Handsender", "Hand transmitters"));
    transmitters_ = new QTableWidget(0, 5);
    transmitters_->setObjectName(QStringLiteral("transmitters"));
    transmitters_->setHorizontalHeaderLabels({tr2("Sender", "Transmitter"), "A", "B", "C", "D"});
    transmitters_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int key = 1; key <= 4; ++key) {
        transmitters_->horizontalHeader()->setSectionResizeMode(key, QHeaderView::Fixed);
        transmitters_->setColumnWidth(key, 34);
    }
    transmitters_->verticalHeader()->hide();
    transmitters_->setSelectionMode(QAbstractItemView::NoSelection);
    auto* add =
        new QPushButton(picture(QStringLiteral("add")), tr2("Neuer Handsender", "New hand transmitter"));
    add->setObjectName(QStringLiteral("new-transmitter"));
    connect(add, &QPushButton::clicked, this, &SimulatorWindow::addTransmitter);
    auto* radioLayout = new QVBoxLayout(radio);
    radioLayout->addWidget(transmitters_);
    radioLayout->addWidget(add);

    auto* usb = new QGroupBox(tr2("Interface", "Interface"));
    plugged_ = new QCheckBox(tr2("Eingesteckt", "Plugged in"));
    plugged_->setObjectName(QStringLiteral("plugged"));
    plugged_->setChecked(kit_.interfaceCount() > 0 && kit_.isPlugged(0));
    connect(plugged_, &QCheckBox::toggled, this, [this](bool on) {
        on ? kit_.plug(0) : kit_.unplug(0);
        type_->setEnabled(!on);
        Q_EMIT devicesChanged();
    });
    type_ = new QComboBox;
    type_->setObjectName(QStringLiteral("interface-type"));
    for (const auto& [name, product] : InterfaceTypes) {
        type_->addItem(QString::fromLatin1(name), product);
        if (kit_.interfaceCount() > 0 && kit_.simInterface(0).productId() == product) {
            type_->setCurrentIndex(type_->count() - 1);
        }
    }
    type_->setEnabled(false);
    type_->setToolTip(tr2("Nur bei ausgestecktem Interface änderbar", "Can be changed while unplugged"));
    connect(type_, &QComboBox::currentIndexChanged, this, [this] {
        kit_.simInterface(0).setProductId(static_cast<std::uint16_t>(type_->currentData().toUInt()));
    });
    auto* usbLayout = new QFormLayout(usb);
    usbLayout->addRow(plugged_);
    usbLayout->addRow(tr2("Typ", "Type"), type_);

    auto* faults = new QGroupBox(tr2("Fehler", "Faults"));
    auto* faultLayout = new QFormLayout(faults);
    const char* deviceNames[3][2] = {{"DALI-Brücke fehlt", "DALI bridge missing"},
                                     {"EEPROM fehlt", "EEPROM missing"},
                                     {"Transceiver fehlt", "Transceiver missing"}};
    for (int d = 0; d < 3; ++d) {
        missing_[d] = new QCheckBox(tr2(deviceNames[d][0], deviceNames[d][1]));
        connect(missing_[d], &QCheckBox::toggled, this, [this, d](bool on) {
            auto& missing = kit_.simInterface(0).faults().missingDevices;
            on ? (void)missing.insert(DeviceAddresses[d]) : (void)missing.erase(DeviceAddresses[d]);
        });
        faultLayout->addRow(missing_[d]);
    }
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
    faultLayout->addRow(tr2("Kein ACK bei Transaktion Nr.", "No ACK on transaction no."), nack_);
    faultLayout->addRow(tr2("Kurze Antwort Nr.", "Short answer no."), shortAnswer_);
    faultLayout->addRow(tr2("Kurzer Bericht Nr.", "Short request no."), shortWrite_);
    faultLayout->addRow(tr2("Zeitüberschreitung Nr.", "Read time-out no."), timeout_);
    auto* arm = new QPushButton(tr2("Fehler scharf schalten", "Arm faults"));
    connect(arm, &QPushButton::clicked, this, &SimulatorWindow::armFaults);
    faultLayout->addRow(arm);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(radio, 1);
    layout->addWidget(usb);
    layout->addWidget(faults);
    fillTransmitters();
    resize(360, 620);
}

void SimulatorWindow::addTransmitter() {
    auto& transmitters = kit_.transmitters();
    std::uint32_t id = 0x00A10001;
    for (const HandTransmitter& t : transmitters) {
        id = std::max(id, t.id + 1);
    }
    transmitters.push_back(
        {id, (german_ ? "Handsender " : "Hand transmitter ") + std::to_string(transmitters.size() + 1)});
    fillTransmitters();
}

void SimulatorWindow::fillTransmitters() {
    const auto& transmitters = kit_.transmitters();
    transmitters_->setRowCount(static_cast<int>(transmitters.size()));
    for (int row = 0; row < static_cast<int>(transmitters.size()); ++row) {
        const HandTransmitter& t = transmitters[static_cast<std::size_t>(row)];
        transmitters_->setItem(
            row, 0,
            new QTableWidgetItem(QString::fromStdString(t.label) +
                                 QStringLiteral(" (%1)").arg(t.id, 8, 16, QChar(u'0')).toUpper()));
        for (int key = 0; key < 4; ++key) {
            auto* button = new QPushButton(QString(QChar(u'A' + key)));
            button->setObjectName(QStringLiteral("press-%1-%2").arg(row).arg(key));
            const std::uint32_t id = t.id;
            connect(button, &QPushButton::clicked, this, [this, id, key] { kit_.pressKey(id, key); });
            transmitters_->setCellWidget(row, 1 + key, button);
        }
    }
}

void SimulatorWindow::armFaults() {
    SimFaults& faults = kit_.simInterface(0).faults();
    faults.nackTransaction = nack_->value();
    faults.shortAnswer = shortAnswer_->value();
    faults.shortWrite = shortWrite_->value();
    faults.readTimeout = timeout_->value();
}
