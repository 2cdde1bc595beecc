/* The show stored in EEPROM: read back at power-up, written in the background from RAM. */
#ifndef PINELUME_BOARD_STORE_H
#define PINELUME_BOARD_STORE_H

#include <stdint.h>

/* Whether EEPROM holds a whole show, as its header and CRC say; its length and CRC then. */
uint8_t storeRead(uint16_t *length, uint16_t *crc);

/* Starts writing the image (which must stay as it is until the write ends), its header last.
   A write cut short leaves no valid header. */
void storeBegin(const uint8_t *image, uint16_t length, uint16_t crc);
uint8_t storeBusy(void);
/* Writes the next byte once the EEPROM is ready for it; returns at once. */
void storeStep(void);

#endif
