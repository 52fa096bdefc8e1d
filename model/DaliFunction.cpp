#include "model/DaliFunction.h"

#include "device/DaliBridge.h"

DaliAddress decodeAddressByte(std::uint8_t addressByte) {
    if (addressByte >= 0xFE) {
        return {Addressing::All, -1};
    }
    if (addressByte & 0x80) {
        return {Addressing::Group, (addressByte >> 1) & 0x0F};
    }
    return {Addressing::Single, (addressByte >> 1) & 0x3F};
}

std::uint8_t encodeAddressByte(Addressing addressing, int number, int selectorBit) {
    const int s = selectorBit & 1;
    switch (addressing) {
        case Addressing::Single:
            return static_cast<std::uint8_t>(((number & 0x3F) << 1) | s);
        case Addressing::Group:
            return static_cast<std::uint8_t>(0x80 | ((number & 0x0F) << 1) | s);
        case Addressing::All:
            break;
    }
    return static_cast<std::uint8_t>(0xFE | s);
}

void loadDefaultFunctions(DaliFunctionTable& table, int languageId) {
    struct Default {
        const char16_t* german;
        const char16_t* english;
        std::uint8_t value;
        std::uint8_t address;
    };
    static constexpr Default defaults[8] = {
        {u"EIN/AUS 1-Tast-Bedienung Alle", u"ON/OFF 1-Button-Operation all", 0x03, 0xFF},
        {u"EIN/AUS 2-Tast-Bedienung Alle", u"ON/OFF 2-Button-Operation all", 0x01, 0xFF},
        {u"DIMMEN 1-Tast-Bedienung Alle", u"DIMMING 1-Button-Operation all", 0x02, 0xFF},
        {u"DIMMEN 2-Tast-Bedienung Alle", u"DIMMING 2-Button-Operation all", 0x00, 0xFF},
        {u"TOTMANN 1-Tast-Bedienung Alle", u"DEADMAN 1-Button-Operation all", 0x06, 0xFF},
        {u"DIMMEN 25% Alle", u"DIMMING 25% all", 0x3E, 0xFE},
        {u"DIMMEN 75% Alle", u"DIMMING 75% all", 0xBE, 0xFE},
        {u"SZENEN 0-15 Alle", u"SCENE 0-15 all", 0xF5, 0xFF},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Default& d = defaults[i];
        table[i].name = QString::fromUtf16(languageId == 1031 ? d.german : d.english);
        table[i].valueByte = d.value;
        table[i].addressByte = d.address;
        table[i].keyKind = keyKindOf(d.value, d.address);
    }
}

bool isUnassignedName(const QString& name) {
    return name.isEmpty() || name == QStringLiteral(" ") || name == QStringLiteral("-1");
}
