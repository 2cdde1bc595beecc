/* A tree program with its figures pasted in. */
#include <avr/io.h>

void SomeOne(int32_t frames, int32_t slot0, int32_t slot1, int32_t slot2, int32_t slot3,
             int32_t slot4, int32_t slot5, int32_t slot6, int32_t slot7, int32_t delayMs);

int main(void)
{
    for (;;) {
        SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red
        SomeOne (1,0,1,2,3,4,5,6,7,100);     //Star
        // SomeOne (0,5,7,8,8,8,8,8,8,200);     //Empty
        SomeOne (2, 1, 2, 3, 8, 8, 8, 8, 8, 50);//
    }
}
