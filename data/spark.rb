# Framework start-up: the in-process simulation.
set_variable('Spark.SimStep', 0.02)
