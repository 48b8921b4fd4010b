/*
 * Defines the shared state with its values at process start.
 */
#include "shell/Globals.h"

bool isPlayANDROID = true;
int _targetScene = 0;
int singleIntAndroid = 0;
int backLevel = 0;
bool ispre_exit = false;
