/*
 * Program entry point; hands the arguments to OrvexMain and returns its result.
 */
#include "main.h"

int main(int argc, char** argv) { return OrvexMain(argc, argv); }
