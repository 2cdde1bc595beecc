/* A show image (see protocol.h): its checks, and its playing. */
#ifndef PINELUME_BOARD_SHOW_H
#define PINELUME_BOARD_SHOW_H

#include <stdint.h>

typedef struct {
    const uint8_t *ram; /* the image in RAM, or 0 for the one stored in EEPROM */
    uint16_t length;
} ShowImage;

/* TREE_SHOW_FINE when the wiring and every record are right and the records end with the
   image; otherwise why not. */
uint8_t showCheck(const ShowImage *image);
uint16_t showFigureCount(const ShowImage *image);
/* The image's wiring: 8 pins, then the polarity. */
void showWiring(const ShowImage *image, uint8_t wiring[9]);

/* Plays an image from its first figure: in a loop (the stored show), or once (a live list,
   after which the LEDs hold their end). */
void showPlay(const ShowImage *image, uint8_t loop);
/* Plays nothing more; what is queued is left to the caller. */
void showStop(void);
uint8_t showPlaying(void);
/* The image played now moved (same bytes): from RAM to EEPROM. */
void showMoved(const ShowImage *image);
/* Queues the coming switches while the queue has room. */
void showFill(void);

#endif
