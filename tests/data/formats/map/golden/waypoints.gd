W  A01    S33 30.0000 E018 15.0000 Launch north                            
W  ABCDEF S00 00.0060 W179 59.9999                                         
W  GOAL   N46 07.4070 W007 30.0000  GOT-TO-GOAL                            
