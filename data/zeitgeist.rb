# Framework start-up: settings of the core.
set_variable('System.DotName', '.rcssserver3d')
