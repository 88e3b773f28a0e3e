/*
 * Hands the command line to VesselbenchMain, whose result becomes the exit status.
 */
#include "cli.h"

int main(int argc, char **argv) { return VesselbenchMain(argc, argv); }
