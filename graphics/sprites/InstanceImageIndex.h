// The frame an instance shows, read by the layers that draw and inspect it.
#pragma once

class ZqObjectBase;

// image_index of an instance, kept at its place in a skeleton animation
// whose length changed; 0 for other script objects.
float Instance_GetImageIndex(ZqObjectBase* object);
