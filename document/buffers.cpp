#include "document/buffers.h"

char cEditBuff[kEditBuffSize];
char cSingle[kSingleSize];
char cErrorMessage[kErrorMessageSize];
int iErrorIx;
int iWholeLine;
