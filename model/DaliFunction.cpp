/*
 * Translates DALI address bytes to and from an addressing mode with a number, fills the default
 * function table and recognises names that mean "not assigned". Decoding drops the selector bit,
 * so whoever encodes the address again has to supply it.
 */
#include "model/DaliFunction.h"

#include "device/DaliBridge.h"

DaliAddress decodeAddressByte(std::uint8_t addressByte) {
    // Tested first, and with >=, so that the byte for all devices is recognised with or without
    // the selector bit and never split into a number.
    if (addressByte >= DaliCode::AllDevices) {
        return {Addressing::All, -1};
    }
    // The shift removes the selector bit but leaves the group flag in the number, which is why the
    // group branch masks it.
    const int number = addressByte >> DaliCode::NumberShift;
    if (addressByte & DaliCode::GroupFlag) {
        return {Addressing::Group, number & DaliCode::GroupMask};
    }
    return {Addressing::Single, number & DaliCode::ShortAddressMask};
}

// A number out of range is not refused but cut to its mask: short address 64 becomes 0. For All
// the number is ignored, so the -1 from decodeAddressByte can be passed back.
std::uint8_t encodeAddressByte(Addressing addressing, int number, int selectorBit) {
    const int s = selectorBit & DaliCode::SelectorBit;
    switch (addressing) {
        case Addressing::Single:
            return static_cast<std::uint8_t>(
                ((number & DaliCode::ShortAddressMask) << DaliCode::NumberShift) | s);
        case Addressing::Group:
            return static_cast<std::uint8_t>(DaliCode::GroupFlag |
                                             ((number & DaliCode::GroupMask) << DaliCode::NumberShift) | s);
        case Addressing::All:
            break;
    }
    return static_cast<std::uint8_t>(DaliCode::AllDevices | s);
}

// Sets all four fields of each entry, so nothing of the table's earlier contents remains.
void loadDefaultFunctions(DaliFunctionTable& table, int languageId) {
    struct Default {
        const char16_t* german;
        const char16_t* english;
        std::uint8_t value;
        std::uint8_t address;
    };
    // Every default addresses all devices: the DALI functions with the selector bit, the two fixed
    // dimming values (levels 62 and 190: a quarter and three quarters) without.
    using namespace DaliCode;
    constexpr std::uint8_t AllFunction = AllDevices | SelectorBit;
    static constexpr Default defaults[8] = {
        {u"EIN/AUS 1-Tast-Bedienung Alle", u"ON/OFF 1-Button-Operation all", valueByte(OnOffOneKey),
         AllFunction},
        {u"EIN/AUS 2-Tast-Bedienung Alle", u"ON/OFF 2-Button-Operation all", valueByte(OnOffTwoKey),
         AllFunction},
        {u"DIMMEN 1-Tast-Bedienung Alle", u"DIMMING 1-Button-Operation all", valueByte(DimOneKey),
         AllFunction},
        {u"DIMMEN 2-Tast-Bedienung Alle", u"DIMMING 2-Button-Operation all", valueByte(DimTwoKey),
         AllFunction},
        {u"TOTMANN 1-Tast-Bedienung Alle", u"DEADMAN 1-Button-Operation all", valueByte(Deadman),
         AllFunction},
        {u"DIMMEN 25% Alle", u"DIMMING 25% all", 62, AllDevices},
        {u"DIMMEN 75% Alle", u"DIMMING 75% all", 190, AllDevices},
        {u"SZENEN 0-15 Alle", u"SCENE 0-15 all", valueByte(ScenesUpTo, 15), AllFunction},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Default& d = defaults[i];
        table[i].name = QString::fromUtf16(languageId == 1031 ? d.german : d.english);
        table[i].valueByte = d.value;
        table[i].addressByte = d.address;
        // Derived from the bytes alone, so it is the same in both languages.
        table[i].keyKind = keyKindOf(d.value, d.address);
    }
}

// Compared exactly, without trimming: two blanks count as a name.
bool isUnassignedName(const QString& name) {
    return name.isEmpty() || name == QStringLiteral(" ") || name == QStringLiteral("-1");
}
