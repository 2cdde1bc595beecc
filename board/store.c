#include "store.h"

#include "protocol.h"

#include <avr/eeprom.h>
#include <util/crc16.h>

uint8_t storeRead(uint16_t *length, uint16_t *crc)
{
    uint8_t header[TREE_EEPROM_HEADER_SIZE];
    uint16_t sum = TREE_CRC_INIT;
    uint16_t at;
    eeprom_read_block(header, (const void *)0, sizeof header);
    if ((uint16_t)(header[0] | header[1] << 8) != TREE_EEPROM_MAGIC
        || header[2] != TREE_EEPROM_LAYOUT)
        return 0;
    *length = (uint16_t)(header[4] | header[5] << 8);
    *crc = (uint16_t)(header[6] | header[7] << 8);
    if (*length > TREE_SHOW_CAPACITY)
        return 0;
    for (at = 0; at < *length; ++at)
        sum = _crc_xmodem_update(sum,
                                 eeprom_read_byte((const uint8_t *)(TREE_EEPROM_HEADER_SIZE + at)));
    return sum == *crc;
}

/* The write goes byte by byte through a plan: first the header's magic is spoilt, then the
   image goes in, then the header but for its first byte, and that byte last. */
static struct {
    const uint8_t *image;
    uint16_t length;
    uint8_t header[TREE_EEPROM_HEADER_SIZE];
    uint16_t next; /* the plan's step; busy while below its end */
    uint16_t end;
} write;

void storeBegin(const uint8_t *image, uint16_t length, uint16_t crc)
{
    write.image = image;
    write.length = length;
    write.header[0] = (uint8_t)TREE_EEPROM_MAGIC;
    write.header[1] = (uint8_t)(TREE_EEPROM_MAGIC >> 8);
    write.header[2] = TREE_EEPROM_LAYOUT;
    write.header[3] = 0;
    write.header[4] = (uint8_t)length;
    write.header[5] = (uint8_t)(length >> 8);
    write.header[6] = (uint8_t)crc;
    write.header[7] = (uint8_t)(crc >> 8);
    write.next = 0;
    write.end = (uint16_t)(length + TREE_EEPROM_HEADER_SIZE + 1);
}

uint8_t storeBusy(void)
{
    return write.next < write.end;
}

void storeStep(void)
{
    uint16_t address;
    uint8_t value;
    const uint16_t step = write.next;
    if (step >= write.end || !eeprom_is_ready())
        return;
    if (step == 0) {
        address = 0;
        value = 0xFF;
    } else if (step <= write.length) {
        address = (uint16_t)(TREE_EEPROM_HEADER_SIZE + step - 1);
        value = write.image[step - 1];
    } else if (step < write.end - 1) {
        address = (uint16_t)(step - write.length);
        value = write.header[address];
    } else {
        address = 0;
        value = write.header[0];
    }
    /* Unchanged bytes cost no write: a show written again goes in at once. */
    if (eeprom_read_byte((const uint8_t *)address) != value)
        eeprom_write_byte((uint8_t *)address, value);
    write.next = (uint16_t)(step + 1);
}
