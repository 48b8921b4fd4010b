/*
 * Gives the focus interface's virtual destructor its one definition.
 */
#include "nav/RemoteFocus.h"

RemoteFocus::~RemoteFocus() = default;
