#include "link/serprtcl.h"

#include "link/pcserial.h"

namespace {

MsgReceiver receiverState;

}  // namespace

void SE_Init(unsigned char port)
{
    receiverState = MsgReceiver{};
    setSerial(port, 9600, PARITY_NONE, 8, 1);  // a missing port shows as a time-out
    initSerial();
}

void SE_Close()
{
    closeSerial();
}

int SE_SendMsg(const uint8_t* data, unsigned n)
{
    // The rest of a frame is useless once a byte failed, and each failure waits up to a second.
    for (uint8_t byte : SE_BuildFrame(data, n)) {
        if (serialOut(byte) != 0)
            return -1;
    }
    return 0;
}

const uint8_t* SE_GetMsg()
{
    const int byte = getccb();
    if (byte < 0)
        return nullptr;
    return SE_ReceiveByte(receiverState, static_cast<uint8_t>(byte));
}

const uint8_t* SE_NextMsg()
{
    for (int byte = getccb(); byte >= 0; byte = getccb()) {
        if (const uint8_t* msg = SE_ReceiveByte(receiverState, static_cast<uint8_t>(byte)))
            return msg;
    }
    return nullptr;
}

unsigned SE_MsgLength()
{
    return receiverState.msglength;
}

unsigned SE_DroppedFrames()
{
    return receiverState.dropped;
}
