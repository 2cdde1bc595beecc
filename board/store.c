/*
 * Chooses the show to play by trying two flash slots and then the EEPROM, and fills the caller's
 * StoredShow from the first one that passes. A slot's header is checked before its image, because
 * the header gives the length and layout that reading the image relies on. The fields are filled
 * in while a candidate is still under test, so they count only once its check has succeeded;
 * storeFind() overwrites what a failed candidate left.
 */
#include "store.h"

#include "protocol.h"

#include <avr/eeprom.h>
#include <avr/pgmspace.h>
#include <util/crc16.h>

static uint8_t flashByte(uint16_t address)
{
    return pgm_read_byte((const uint8_t *)address);
}

static uint16_t flash16(uint16_t address)
{
    /* The low byte comes first: bytes 0x34, 0x12 give 0x1234. */
    return (uint16_t)(flashByte(address) | flashByte((uint16_t)(address + 1)) << 8);
}

static uint32_t flash32(uint16_t address)
{
    /* The high half is widened before the shift, since int has only 16 bits on this chip. */
    return (uint32_t)flash16(address) | (uint32_t)flash16((uint16_t)(address + 2)) << 16;
}

/* Layout 2 carries the tick's period; layout 1 ends before it. */
static uint8_t layoutOf(uint16_t slot)
{
    return flashByte((uint16_t)(slot + TREE_SLOT_LAYOUT_AT));
}

static uint8_t headerCrcAt(uint16_t slot)
{
    /* An unknown layout gets layout 2's place too; headerFine() then refuses it by its layout
       byte. */
    return layoutOf(slot) == TREE_SLOT_LAYOUT1 ? TREE_SLOT1_HEADER_CRC_AT : TREE_SLOT_HEADER_CRC_AT;
}

/* Magic, layout, a length the slot holds, and the header's own CRC: a header page cut short
   while it was written fails it. */
static uint8_t headerFine(uint16_t slot)
{
    static const uint8_t magic[4] = { TREE_SLOT_MAGIC0, TREE_SLOT_MAGIC1, TREE_SLOT_MAGIC2,
                                      TREE_SLOT_MAGIC3 };
    const uint8_t layout = layoutOf(slot);
    const uint8_t crcAt = headerCrcAt(slot);
    uint16_t crc = TREE_CRC_INIT;
    uint8_t i;
    for (i = 0; i < 4; ++i) {
        if (flashByte((uint16_t)(slot + TREE_SLOT_MAGIC_AT + i)) != magic[i])
            return 0;
    }
    for (i = 0; i < crcAt; ++i)
        crc = _crc_xmodem_update(crc, flashByte((uint16_t)(slot + i)));
    /* The image follows the header's two CRC bytes, so this bound keeps imageFine() from reading
       past the slot. */
    return (layout == TREE_SLOT_LAYOUT || layout == TREE_SLOT_LAYOUT1)
           && flash16((uint16_t)(slot + TREE_SLOT_LENGTH_AT)) <= (uint16_t)(TREE_SLOT_SIZE - crcAt - 2)
           && crc == flash16((uint16_t)(slot + crcAt));
}

static uint32_t generationOf(uint16_t slot)
{
    return flash32((uint16_t)(slot + TREE_SLOT_GENERATION_AT));
}

/* The image matches the CRC it was stored with, and the player can play it. */
static uint8_t imageFine(const StoredShow *show)
{
    uint16_t sum = TREE_CRC_INIT;
    uint16_t at;
    for (at = 0; at < show->image.length; ++at)
        sum = _crc_xmodem_update(sum, showByte(&show->image, at));
    return sum == show->crc && showCheck(&show->image) == TREE_SHOW_FINE;
}

/* Needs a slot that passed headerFine(): the length is taken here without a further bound. */
static uint8_t slotFine(StoredShow *show, uint8_t from)
{
    const uint16_t slot = from == TREE_FROM_SLOT_A ? TREE_SLOT_A : TREE_SLOT_B;
    show->from = from;
    show->generation = generationOf(slot);
    show->crc = flash16((uint16_t)(slot + TREE_SLOT_CRC_AT));
    /* The player checks the period before it takes it. */
    show->period = layoutOf(slot) == TREE_SLOT_LAYOUT ? flash32((uint16_t)(slot + TREE_SLOT_PERIOD_AT))
                                                      : TREE_PERIOD_NOMINAL;
    show->image.where = SHOW_IN_FLASH;
    show->image.base = (uint16_t)(slot + headerCrcAt(slot) + 2);
    show->image.length = flash16((uint16_t)(slot + TREE_SLOT_LENGTH_AT));
    return imageFine(show);
}

static uint8_t eepromFine(StoredShow *show)
{
    uint8_t header[TREE_EEPROM_HEADER_SIZE];
    /* The null pointer is EEPROM address 0, where the header starts. */
    eeprom_read_block(header, (const void *)0, sizeof header);
    if ((uint16_t)(header[0] | header[1] << 8) != TREE_EEPROM_MAGIC
        || header[2] != TREE_EEPROM_LAYOUT)
        return 0;
    show->from = TREE_FROM_EEPROM;
    show->generation = 0;
    show->period = TREE_PERIOD_NOMINAL;
    show->crc = (uint16_t)(header[6] | header[7] << 8);
    show->image.where = SHOW_IN_EEPROM;
    show->image.base = TREE_EEPROM_HEADER_SIZE;
    show->image.length = (uint16_t)(header[4] | header[5] << 8);
    /* The bound comes first, so that imageFine() reads no further than the EEPROM's end. */
    return show->image.length <= TREE_EEPROM_SIZE - TREE_EEPROM_HEADER_SIZE && imageFine(show);
}

void storeFind(StoredShow *show)
{
    const uint8_t aFine = headerFine(TREE_SLOT_A);
    const uint8_t bFine = headerFine(TREE_SLOT_B);
    /* The newer slot first; its image is only read when its header is whole. */
    const uint8_t bFirst = bFine && (!aFine || generationOf(TREE_SLOT_B) > generationOf(TREE_SLOT_A));
    /* With generations 7 in A and 8 in B, B is tried first, and A only if B's image fails. On a
       tie A goes first. */
    const uint8_t first = bFirst ? TREE_FROM_SLOT_B : TREE_FROM_SLOT_A;
    const uint8_t second = bFirst ? TREE_FROM_SLOT_A : TREE_FROM_SLOT_B;
    if ((first == TREE_FROM_SLOT_A ? aFine : bFine) && slotFine(show, first))
        return;
    if ((second == TREE_FROM_SLOT_A ? aFine : bFine) && slotFine(show, second))
        return;
    if (eepromFine(show))
        return;
    /* Nothing passed: the length of 0 and this source mark the result as empty, while the image's
       place is left unset. */
    show->from = TREE_FROM_NOWHERE;
    show->generation = 0;
    show->period = TREE_PERIOD_NOMINAL;
    show->crc = 0;
    show->image.length = 0;
}
