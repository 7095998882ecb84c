// A stand-in for regsvr32 in the tests of the encoder set-up: succeeds
// (exit code 0) when asked "lame_enc.dll /s" and the file in the working
// folder starts like a program library ("MZ"); otherwise exit code 3.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3 || strcmp(argv[1], "lame_enc.dll") != 0 || strcmp(argv[2], "/s") != 0)
        return 3;
    FILE* file = fopen("lame_enc.dll", "rb");
    if (file == nullptr)
        return 3;
    char magic[2] = {};
    size_t read = fread(magic, 1, sizeof(magic), file);
    fclose(file);
    return read == sizeof(magic) && magic[0] == 'M' && magic[1] == 'Z' ? 0 : 3;
}
