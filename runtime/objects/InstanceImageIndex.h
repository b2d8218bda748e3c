// The frame an instance shows, read by the layers that draw and inspect it.
#pragma once

class ZqObjectBase;

// image_index of an instance; 0 for other script objects.
float Instance_GetImageIndex(ZqObjectBase* object);
