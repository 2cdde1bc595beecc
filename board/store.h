/* The stored show: found at power-up in a flash slot (written by the host through the
   bootloader), or else in the EEPROM where player 1 kept it. */
#ifndef PINELUME_BOARD_STORE_H
#define PINELUME_BOARD_STORE_H

#include "show.h"

#include <stdint.h>

typedef struct {
    uint8_t from; /* TREE_FROM_SLOT_A, TREE_FROM_SLOT_B, TREE_FROM_EEPROM or TREE_FROM_NOWHERE */
    uint32_t generation; /* 0 but in a slot */
    uint16_t crc;
    uint32_t period; /* the tick's period stored with it (timing.h); nominal without one */
    ShowImage image;
} StoredShow;

/* The valid slot with the newest generation: its header whole, its image matching the
   header's CRC and passing the player's checks. Else player 1's show, if valid. */
void storeFind(StoredShow *show);

#endif
