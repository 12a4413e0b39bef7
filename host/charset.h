// In-place conversion of a zero-terminated text between the OEM and the ANSI
// character set; the text keeps its length. On Windows these are user32's
// conversions; elsewhere OEM is code page 437 and ANSI is Windows-1252, and a
// byte whose character the other set lacks becomes '?'.
#ifndef QORGRAPH_HOST_CHARSET_H
#define QORGRAPH_HOST_CHARSET_H

void HostOemToAnsi(char* text);
void HostAnsiToOem(char* text);

#endif // QORGRAPH_HOST_CHARSET_H
