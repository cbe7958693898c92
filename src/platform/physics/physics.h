// The whole 2D physics layer in one include.
#pragma once

#include "platform/physics/collider2d.h"
#include "platform/physics/joint2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/rope2d.h"
